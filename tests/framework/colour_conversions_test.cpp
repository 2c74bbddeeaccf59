/*
 * Checks conversions between a packed colour with red in its lowest byte, a struct with named
 * channels, a byte triple and a float vector, then the red and blue swap and the reduction to
 * grey.
 */
#include "framework/graphics/colour_conversions.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourConversions, MovesChannelsBetweenForms)
{
  const TColor c = 0x00332211;  // red 0x11, green 0x22, blue 0x33
  const tagRGBTRIPLE t = ColorToRGBTriple(c);
  EXPECT_EQ(t.rgbtRed, 0x11);
  EXPECT_EQ(t.rgbtGreen, 0x22);
  EXPECT_EQ(t.rgbtBlue, 0x33);
  EXPECT_EQ(RGBTripleToColor(t), c);
  EXPECT_EQ(MakeColorRGB(0x11, 0x22, 0x33), c);
  // From a colour the triple comes out blue first, while separate bytes keep the order they are
  // given in.
  EXPECT_EQ(ColorToByteTriple(c), (TByteTriple{0x33, 0x22, 0x11}));
  EXPECT_EQ(MakeByteTriple(1, 2, 3), (TByteTriple{1, 2, 3}));

  // Channels are scaled by 255, so 51 becomes 0.2, and the fourth component is 1.
  const vector4 v = ColorToVector4(MakeColorRGB(255, 51, 0));
  EXPECT_FLOAT_EQ(v[0], 1.0f);
  EXPECT_FLOAT_EQ(v[1], 0.2f);
  EXPECT_FLOAT_EQ(v[2], 0.0f);
  EXPECT_FLOAT_EQ(v[3], 1.0f);
}

TEST(ColourConversions, SwapRedBlueClearsTheTopByte)
{
  EXPECT_EQ(SwapRedBlue(0xFF112233u), 0x00332211u);
  EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x00ABCDEFu)), 0x00ABCDEFu);
}

// Luminance 30/59/11 rounded half to even: red 76.5 -> 76, green 150.45 -> 150,
// blue 28.05 -> 28, (1, 0, 5): 0.85 -> 1, (5, 0, 0): 1.5 -> 2.
TEST(ColourConversions, GrayRoundsHalvesToEven)
{
  struct Case {
    uint8_t r, g, b;
    TColor grey;
  };
  // Red 15 gives 4.5 and must become 4; rounding halves up would give 5.
  const Case cases[] = {{255, 0, 0, 76}, {0, 255, 0, 150}, {0, 0, 255, 28}, {255, 255, 255, 255},
                        {0, 0, 0, 0},    {1, 0, 5, 1},     {5, 0, 0, 2},    {15, 0, 0, 4}};
  for (const Case& c : cases) {
    tagRGBTRIPLE t;
    t.rgbtRed = c.r;
    t.rgbtGreen = c.g;
    t.rgbtBlue = c.b;
    // The multiplication repeats the grey in all three channels: 76 is 0x4C and becomes 0x4C4C4C.
    EXPECT_EQ(RGBTripleToGray(t), c.grey * 0x010101u)
        << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

}  // namespace
