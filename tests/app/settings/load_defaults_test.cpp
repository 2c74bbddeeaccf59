#include "app/settings/load_defaults.h"

#include <cmath>

#include <gtest/gtest.h>

#include "render/primitives/draw_settings.h"

namespace {

TEST(LoadDefaults, TimelineStartsWithSixChannelsAndOneHundredFrames)
{
  SetLoadDefaults();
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

TEST(LoadDefaults, NewMeshColoursWrapAfterTheSixth)
{
  SetLoadDefaults();
  for (int i = 0; i < 6; ++i) TakeNewMeshColor();
  const tagRGBTRIPLE seventh = TakeNewMeshColor();
  EXPECT_EQ(RGBTripleToColor(seventh), 0xCCFFFFu);
  EXPECT_EQ(NewMeshColorIndex, 1);
}

TEST(LoadDefaults, LiveLightsStartFromTheBuiltInOnesAndDivisionByZeroGivesInfinity)
{
  LightSettings.lightIntensity = 3;
  SetLoadDefaults();
  EXPECT_EQ(LightSettings, DefaultLightSettings);
  EXPECT_EQ(LightSettings.fillLightVerticalAngle, -20);
  volatile double zero = 0;
  EXPECT_TRUE(std::isinf(1.0 / zero));
}

}  // namespace
