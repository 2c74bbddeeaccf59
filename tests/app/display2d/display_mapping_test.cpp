// The mapping between the display's pixels and data units, checked against cases worked
// by hand.

#include "app/display2d/display_mapping.h"

#include <gtest/gtest.h>

namespace {

TDisplayMapping Mapping(int32_t width, int32_t height, double ppmm, int32_t zoom)
{
  TDisplayMapping m;
  m.width = width;
  m.height = height;
  m.ppmm = ppmm;
  m.zoom = zoom;
  return m;
}

TEST(DisplayMapping, WindowExtentIsTheDisplayInMillimetresOverTheZoom)
{
  struct Case {
    int32_t pixels;
    double ppmm;
    int32_t zoom;
    int32_t extent;
  };
  // 283 / 2.8346 x 100 = 9983.77; halved 4991.88; 400 / 4 x 100 = 10000 exactly;
  // 25 px / 2 ppmm x 100 / 0.8 = 1562.5, a tie rounded to even.
  for (const Case& c :
       {Case{283, 2.8346, 1000, 9984}, Case{283, 2.8346, 2000, 4992}, Case{400, 4.0, 1000, 10000},
        Case{400, 4.0, 250, 40000}, Case{25, 2.0, 800, 1562}}) {
    const TDisplayMapping m = Mapping(c.pixels, c.pixels, c.ppmm, c.zoom);
    EXPECT_EQ(m.WindowExtentX(), c.extent) << c.pixels << " " << c.zoom;
    EXPECT_EQ(m.WindowExtentY(), c.extent) << c.pixels << " " << c.zoom;
  }
}

TEST(DisplayMapping, PixelsMapToDataUnitsFromTheScrollPosition)
{
  // 4 pixels per millimetre at 100 %: a pixel is 0.25 mm, 2.5 data units, 25 logical.
  TDisplayMapping m = Mapping(400, 300, 4.0, 1000);
  m.scrollX = 100;
  m.scrollY = 50;
  const TFloatPoint d = m.DeviceToData(200, 100);
  EXPECT_DOUBLE_EQ(d.x, 600);
  EXPECT_DOUBLE_EQ(d.y, 300);
  const TFloatPoint l = m.DeviceToLogical(200, 100);
  EXPECT_DOUBLE_EQ(l.x, 6000);
  EXPECT_DOUBLE_EQ(l.y, 3000);
  EXPECT_DOUBLE_EQ(m.LogicalPerPixel(), 25);
  // At 400 % a pixel is a quarter of that, 0.625 data units.
  m.zoom = 4000;
  EXPECT_DOUBLE_EQ(m.DeviceToData(200, 100).x, 100 + 125);
}

TEST(DisplayMapping, DeviceAndDataRoundTrip)
{
  for (const int32_t zoom : {250, 1000, 3333, 40000}) {
    TDisplayMapping m = Mapping(997, 613, 2.8346, zoom);
    m.scrollX = 1234;
    m.scrollY = 77;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {996.0, 612.0}, {333.5, 10.25}}) {
      const TFloatPoint d = m.DeviceToData(x, y);
      const TFloatPoint back = m.DataToDevice(d.x, d.y);
      EXPECT_NEAR(back.x, x, 1e-9) << zoom;
      EXPECT_NEAR(back.y, y, 1e-9) << zoom;
    }
  }
}

TEST(DisplayMapping, PrintingScaleKeepsDataCoordinates)
{
  // A canvas scale of 1 (printing) gives a tenth of the logical extent, the same data.
  TDisplayMapping m = Mapping(400, 400, 4.0, 1000);
  m.scrollX = 30;
  const TFloatPoint screen = m.DeviceToData(123, 45);
  m.drawScale = 1;
  EXPECT_EQ(m.WindowExtentX(), 1000);
  const TFloatPoint print = m.DeviceToData(123, 45);
  EXPECT_DOUBLE_EQ(print.x, screen.x);
  EXPECT_DOUBLE_EQ(print.y, screen.y);
}

}  // namespace
