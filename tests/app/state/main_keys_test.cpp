/*
 * Checks how mouse-wheel movement becomes a 2D zoom, a 3D zoom amount or a magnification step, and
 * which of them a wheel turn picks. Free functions are called with literal tables, so the two
 * tests share no state.
 */
#include "app/state/main_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(MainKeys, WheelZoomStepsTenPercentANotchWithinItsLimits)
{
  struct Case {
    int32_t zoom, delta, expected;
  };
  // Hand-worked: zoom × (delta / 1200 + 1), rounded half to even, kept in 250 ... 40000.
  const Case cases[] = {
      {1000, 120, 1100}, {1000, -120, 900},   {40000, 120, 40000},
      {250, -120, 250},  {39000, 120, 40000}, {1000, 240, 1200},
      {1000, 60, 1050},  {275, -120, 250},    {1005, 120, 1106},  // 1105.5: to even
      {1015, 120, 1116},  // 1116.5: to even
  };
  for (const Case& c : cases)
    EXPECT_EQ(WheelZoom2D(c.zoom, c.delta), c.expected) << c.zoom << " " << c.delta;
  // Zoom values are tenths of a percent, so 1100 reads as 110.
  EXPECT_EQ(ZoomPercent(1100), 110);
  EXPECT_EQ(ZoomPercent(1105), 110);  // 110.5 to even
  EXPECT_EQ(ZoomPercent(1115), 112);  // 111.5 to even
  EXPECT_DOUBLE_EQ(WheelZoom3D(120), -0.15);
  EXPECT_EQ(MagnificationStep(-360), -5);
  EXPECT_EQ(MagnificationStep(0), 0);
}

TEST(MainKeys, TheWheelCaseDependsOnTheToolItsDragAndThePage)
{
  struct Case {
    TToolDragState state;
    TWheelAction expected;
  };
  // The last member turns tool 6 from no action to Zoom3D, but a drag with tool 9 gives
  // Magnification with or without it.
  const Case cases[] = {
      {{0, false}, TWheelAction::Zoom2D},
      {{6, true}, TWheelAction::None},  // a ruler drag
      {{9, true}, TWheelAction::Magnification},
      {{9, false}, TWheelAction::Zoom2D},
      {{6, true, 0, false, false, true}, TWheelAction::Zoom3D},
      {{9, true, 0, false, false, true}, TWheelAction::Magnification},
  };
  for (const Case& c : cases) EXPECT_EQ(WheelAction(c.state), c.expected) << c.state.currentTool;
}

}  // namespace
