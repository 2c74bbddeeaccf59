// The corner viewports of the small 3D views: a share of the shorter side, rounded to the
// nearest pixel with halves to even.

#include "render/camera_presets.h"

#include <gtest/gtest.h>

namespace {

TEST(CornerViewport, SideIsTheShorterSideSharedAndRoundedHalvesToEven)
{
  struct Case {
    int w, h, divisor, side;
  } const cases[] = {
      {800, 600, 4, 150}, {600, 800, 6, 100}, {1000, 25, 10, 2},  // 2.5 goes down to 2
      {35, 900, 10, 4},  // 3.5 goes up to 4
      {15, 15, 6, 2},  // 2.5
      {27, 40, 6, 4},  // 4.5
      {29, 40, 4, 7},  // 7.25
      {0, 300, 4, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CornerViewportSide(c.w, c.h, c.divisor), c.side)
        << c.w << " x " << c.h << " / " << c.divisor;
}

}  // namespace
