/*
 * Calls SetLoadDefaults and checks the global start values it leaves behind: the movie timeline,
 * the presentation pen scale, the lights and floating-point division. The pen scale and a light
 * intensity are overwritten first, so that the call itself has to set them.
 */
#include "app/settings/load_defaults.h"

#include <cmath>

#include <gtest/gtest.h>

#include "framework/graphics/drawing_defaults.h"
#include "render/primitives/draw_settings.h"

namespace {

TEST(LoadDefaults, TimelineStartsWithSixChannelsAndOneHundredFrames)
{
  SetLoadDefaults();
  // A fatal check, because the loop below indexes the channels by position.
  ASSERT_EQ(DefaultMovieChannels.size(), 6u);
  const std::vector<std::pair<std::string, TMovieFrameKind>> expected{
      {"General", mfLabel},           {"Camera", mfCamera},
      {"Light Intensity", mfInteger}, {"Fill-in Intensity", mfInteger},
      {"Background Colour", mfRGB},   {"TPS Warping", mfSingle}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(DefaultMovieChannels[i].title, expected[i].first);
    EXPECT_EQ(DefaultMovieChannels[i].kind, expected[i].second);
    EXPECT_EQ(DefaultMovieChannels[i].level, i == 0 ? 0 : 1);
  }
  EXPECT_EQ(MovieLength, 100);
}

// A pen one drawing unit (a tenth of a millimetre) wide is 72 / 254 of a point
// (1/72 inch) wide in a presentation.
TEST(LoadDefaults, PresentationPensScaleFromTenthsOfAMillimetreToPoints)
{
  PenWidthScale = 0;
  SetLoadDefaults();
  EXPECT_NEAR(PenWidthScale, 0.0283464567, 1e-9);
}

TEST(LoadDefaults, LiveLightsStartFromTheBuiltInOnesAndDivisionByZeroGivesInfinity)
{
  LightSettings.lightIntensity = 3;
  SetLoadDefaults();
  EXPECT_EQ(LightSettings, DefaultLightSettings);
  EXPECT_EQ(LightSettings.fillLightVerticalAngle, -20);
  // volatile keeps the compiler from working out the quotient itself, so the division runs in the
  // floating-point state that holds after SetLoadDefaults.
  volatile double zero = 0;
  EXPECT_TRUE(std::isinf(1.0 / zero));
}

}  // namespace
