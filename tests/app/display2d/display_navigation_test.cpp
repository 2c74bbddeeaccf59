// Zoom steps, scroll bars, fitting and panning of the 2D display, on a 400 x 400 pixel
// display at 4 pixels per millimetre: at 100 % it shows 100 mm, 1000 data units, and
// one pixel is 2.5 data units. The expected numbers are worked by hand.

#include "app/display2d/display_navigation.h"

#include <gtest/gtest.h>

namespace {

class Navigation : public ::testing::Test {
protected:
  void SetUp() override
  {
    nav.Mapping().ppmm = 4.0;
    nav.Mapping().width = 400;
    nav.Mapping().height = 400;
    nav.ZoomCenterInDisplay(1000, 0, 0);
  }
  TDisplayNavigation nav;
};

TEST(ZoomList, StepsThroughTheListAndStopsAtItsEnds)
{
  struct Case {
    int32_t zoom, in, out;
  };
  for (const Case& c : {Case{1100, 1500, 1000}, Case{1000, 1500, 750}, Case{40000, 40000, 30000},
                        Case{250, 500, 250}, Case{100, 250, 250}, Case{50000, 40000, 40000},
                        Case{12000, 20000, 6000}}) {
    EXPECT_EQ(ZoomInStep(c.zoom), c.in) << c.zoom;
    EXPECT_EQ(ZoomOutStep(c.zoom), c.out) << c.zoom;
  }
}

TEST(ZoomList, TypedZoomsWithinTwentyFiveToFourThousandPercent)
{
  for (const auto& [text, zoom] :
       std::vector<std::pair<std::string, std::optional<int32_t>>>{{"150%", 1500},
                                                                   {"150", 1500},
                                                                   {"25", 250},
                                                                   {"4000%", 40000},
                                                                   {"20", std::nullopt},
                                                                   {"5000", std::nullopt},
                                                                   {"abc", std::nullopt},
                                                                   {"", std::nullopt},
                                                                   {"%", std::nullopt},
                                                                   {"1.5", std::nullopt},
                                                                   {"99999999999", std::nullopt}})
    EXPECT_EQ(ParseTypedZoom(text), zoom) << text;
  EXPECT_EQ(ZoomText(1500), "150%");
  EXPECT_EQ(ZoomText(332), "33%");
}

TEST_F(Navigation, ScrollBarsSpanTheWorkAreaLessTheView)
{
  // Pixels 0 .. 399 span 997.5 data units, rounded to even 998.
  EXPECT_TRUE(nav.Horz().enabled);
  EXPECT_EQ(nav.Horz().pageSize, 998);
  EXPECT_EQ(nav.Horz().Limit(), 3000 - 998);
  EXPECT_EQ(nav.Vert().largeChange, 998);
  // At 25 % the view (4000 data units) covers the work area: both bars off at 0.
  nav.ZoomCenterInDisplay(1000, 1500, 1500);
  nav.ZoomCenterInDisplay(250, 1500, 1500);
  EXPECT_FALSE(nav.Horz().enabled);
  EXPECT_FALSE(nav.Vert().enabled);
  EXPECT_EQ(nav.Horz().position, 0);
  EXPECT_EQ(nav.Vert().position, 0);
  EXPECT_FALSE(nav.PanDisplay(100, 100));
}

TEST_F(Navigation, ZoomCenterInDisplayCentresWithinTheWorkArea)
{
  struct Case {
    int32_t zoom;
    double x, y;
    int32_t left, top;
  };
  // Half extent 500 at 100 % and 250 at 200 %; positions stop at 0 and at 3000 - page.
  for (const Case& c : {Case{1000, 1500, 1500, 1000, 1000}, Case{1000, 2900, 100, 2002, 0},
                        Case{2000, 1250, 1125, 1000, 875}, Case{2000, 3000, 3000, 2501, 2501}}) {
    nav.ZoomCenterInDisplay(c.zoom, c.x, c.y);
    EXPECT_EQ(nav.Horz().position, c.left) << c.x;
    EXPECT_EQ(nav.Vert().position, c.top) << c.y;
    EXPECT_EQ(nav.Mapping().scrollX, c.left);
  }
}

TEST_F(Navigation, CenterInDisplayRobustLeavesTheCentralSeventyPercent)
{
  nav.ZoomCenterInDisplay(1000, 1500, 1500);
  EXPECT_FALSE(nav.CenterInDisplayRobust(1500 + 0.6 * 500, 1500 - 0.6 * 500));
  EXPECT_EQ(nav.Horz().position, 1000);
  EXPECT_TRUE(nav.CenterInDisplayRobust(1500 + 0.8 * 500, 1500));
  EXPECT_EQ(nav.Horz().position, 1400);
  EXPECT_EQ(nav.Vert().position, 1000);
}

TEST_F(Navigation, PanningMovesByTheMouseDisplacement)
{
  nav.ZoomCenterInDisplay(1000, 1500, 1500);
  // 40 pixels right and 20 up: 100 and 50 data units the other way.
  EXPECT_TRUE(nav.PanDisplay(40, -20));
  EXPECT_EQ(nav.Horz().position, 900);
  EXPECT_EQ(nav.Vert().position, 1050);
  EXPECT_FALSE(nav.PanDisplay(0, 0));
  nav.ZoomCenterInDisplay(1000, 0, 0);
  EXPECT_FALSE(nav.PanDisplay(10, 10));  // already at the origin
}

TEST_F(Navigation, SetPanDisplayPutsADataPointUnderAPixel)
{
  nav.ZoomCenterInDisplay(1000, 1500, 1500);
  bool overX = true, overY = true;
  nav.SetPanDisplay({1200, 1300}, 0, 0, overX, overY);
  EXPECT_EQ(nav.Horz().position, 1200);
  EXPECT_EQ(nav.Vert().position, 1300);
  EXPECT_FALSE(overX);
  EXPECT_FALSE(overY);
  // (100, 100) under pixel 399 would need position -897.5: clamped to 0.
  nav.SetPanDisplay({100, 2000}, 399, 0, overX, overY);
  EXPECT_TRUE(overX);
  EXPECT_EQ(nav.Horz().position, 0);
  EXPECT_FALSE(overY);
  EXPECT_EQ(nav.Vert().position, 2000);
}

TEST_F(Navigation, ZoomRectFillsTheDisplayWithTheRectangle)
{
  // 500 x 250 data units: the width binds, 400 px = 50 mm is 200 %.
  EXPECT_TRUE(nav.ZoomRect(1500, 1250, 1000, 1000));
  EXPECT_EQ(nav.Zoom(), 2000);
  EXPECT_EQ(nav.Horz().position, 1000);
  EXPECT_EQ(nav.Vert().position, 875);
  const TFloatPoint far = nav.Mapping().DeviceToData(400, 400);
  EXPECT_DOUBLE_EQ(far.x, 1500);
  // Smaller than the display at 4000 %: stops there; no width: nothing.
  EXPECT_TRUE(nav.ZoomRect(0, 0, 10, 10));
  EXPECT_EQ(nav.Zoom(), 40000);
  EXPECT_FALSE(nav.ZoomRect(5, 0, 5, 100));
  EXPECT_EQ(nav.Zoom(), 40000);
}

TEST_F(Navigation, FitAllShowsTheWholeWorkArea)
{
  for (const double ppmm : {2.8346, 4.0, 10.0}) {
    nav.Mapping().ppmm = ppmm;
    nav.FitAll();
    const TFloatPoint far = nav.Mapping().DeviceToData(400, 400);
    EXPECT_GE(far.x, 3000) << ppmm;
    EXPECT_LT(far.x, 3000 * 1.02) << ppmm;
    EXPECT_FALSE(nav.Horz().enabled);
  }
  // The 399 pixel steps from the first to the last pixel at 4 ppmm are 99.75 mm: 300 mm
  // fit at 33.25 % (332.5 per mille, rounded to even), less one per mille.
  nav.Mapping().ppmm = 4.0;
  nav.FitAll();
  EXPECT_EQ(nav.Zoom(), 331);
}

}  // namespace
