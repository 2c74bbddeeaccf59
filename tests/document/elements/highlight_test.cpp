// Highlight markers of points and of the elements built from them, checked by pixels.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "derived_kind_point.h"
#include "document/elements/hard_soft.h"
#include "document/elements/xray_point.h"
#include "document/support/canvas_test.h"
#include "document/traced/dig_point.h"
#include "document/traced/sliding_group.h"
#include "render/draw_color.h"
#include "render/shapes2d/marker.h"
#include "support/opaque_colours.h"

namespace {

// A white picture drawn at a given display scale; the scale is restored afterwards.
class HighlightCanvas : public CanvasTest {
protected:
  void Use(int32_t scale, int size)
  {
    CanvasUnitScale = scale;
    NewPicture(size, size);
  }

  const vector3 eye_{0, 0, 1};
};

// Scale 10, marker size 3: the disc of a point at (20, 20) has radius 6 x 3 = 18 units,
// so its box runs from 20 to 380 logical units, edged by a pen 10 units wide.
TEST_F(HighlightCanvas, PointDiscTakesItsColourAndScale)
{
  struct Case {
    const char* what;
    std::function<void(TXRPoint&, TShapeCanvas*)> draw;
    bool derived;
    uint32_t fill;
  };
  const Case cases[] = {
      {"default point",
       [&](TXRPoint& p, TShapeCanvas* c) { p.DrawHighlight(c, nullptr, true, eye_); }, false,
       kAqua},
      {"derived point",
       [&](TXRPoint& p, TShapeCanvas* c) { p.DrawHighlight(c, nullptr, true, eye_); }, true,
       kYellow},
      {"given colour",
       [](TXRPoint& p, TShapeCanvas* c) { p.DrawHighlightColor(c, 0x0000FF, false); }, true,
       0xFFFF0000u},
      {"default over given",
       [](TXRPoint& p, TShapeCanvas* c) { p.DrawHighlightColor(c, 0x0000FF, true); }, false, kAqua},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use(10, 400);
    DerivedKindPoint derived;
    TXRPoint plain;
    TXRPoint& p = c.derived ? static_cast<TXRPoint&>(derived) : plain;
    p.SetXYZ(20, 20, 0);
    c.draw(p, &canvas_);
    EXPECT_EQ(Px(200, 200), c.fill);
    EXPECT_EQ(Px(200, 35), c.fill);
    for (auto [x, y] : {std::pair{200, 20}, {200, 380}, {20, 200}, {380, 200}})
      EXPECT_EQ(Px(x, y), kBlack) << x << "," << y;
    for (auto [x, y] : {std::pair{200, 10}, {200, 390}, {10, 200}, {390, 200}, {60, 60}})
      EXPECT_EQ(Px(x, y), kWhite) << x << "," << y;
  }
}

// Marker size 1: a disc of radius 6 units about (20, 20), and the name's cell from
// (30, 10) units on, in the canvas font (8 points: 10.7 pixels to the em, so capitals
// start 2.3 pixels below the cell top and the name spans some 12 x 12 pixels).
TEST_F(HighlightCanvas, PointNameIsWrittenUpRightOfTheDisc)
{
  MarkerNormalSize = 1;
  for (int32_t scale : {1, 10}) {
    for (const char* name : {"PT", ""}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " name '" << name << "'");
      const int size = 60 * scale, corner_x = 30 * scale, corner_y = 10 * scale;
      Use(scale, size);
      TXRPoint p;
      p.name = name;
      p.SetXYZ(20, 20, 0);
      p.DrawHighlight(&canvas_, nullptr, true, eye_);
      int left = size, top = size, right = -1, bottom = -1;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const bool inDiscBox =
              std::abs(x - 20 * scale) <= 7 * scale && std::abs(y - 20 * scale) <= 7 * scale;
          if (inDiscBox || Px(x, y) == kWhite) continue;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      EXPECT_EQ(Px(20 * scale, 20 * scale), kAqua);
      if (!*name) {
        EXPECT_LT(right, 0) << "ink at " << left << "," << top;
        continue;
      }
      ASSERT_GE(right, 0);
      EXPECT_GE(left, corner_x);
      EXPECT_LE(left, corner_x + 2);
      EXPECT_GE(top, corner_y + 1);
      EXPECT_LE(top, corner_y + 4);
      EXPECT_LE(right, corner_x + 16);
      EXPECT_LE(bottom, corner_y + 12);
      // The clear brush leaves the cell's background alone.
      EXPECT_EQ(Px(corner_x, corner_y), kWhite);
    }
  }
}

TEST_F(HighlightCanvas, InvalidPointsDrawNothing)
{
  Use(1, 60);
  TXRPoint p;
  p.SetXY(30, 30);  // z never set: not valid
  p.DrawHighlight(&canvas_, nullptr, false, eye_);
  TXROwnedPoint v;
  v.SetXYZ(30, 30, 0);
  v.SetValid(false);
  v.DrawHighlight(&canvas_, nullptr, false, eye_);
  for (int y = 0; y < 60; y += 3)
    for (int x = 0; x < 60; x += 3) ASSERT_EQ(Px(x, y), kWhite) << x << "," << y;
}

// Radius 2.5 x 3 = 7.5 units: at scale 10 a vertex at (20, 20) spans 125 to 275.
TEST_F(HighlightCanvas, CurveVertexIsASmallDiscAndNothingIn3D)
{
  Use(10, 400);
  TXROwnedPoint v;
  v.SetXYZ(20, 20, 0);
  v.DrawHighlight(&canvas_, nullptr, false, eye_);
  EXPECT_EQ(Px(200, 200), kAqua);
  EXPECT_EQ(Px(200, 140), kAqua);
  EXPECT_EQ(Px(200, 125), kBlack);
  EXPECT_EQ(Px(275, 200), kBlack);
  EXPECT_EQ(Px(200, 115), kWhite);
  EXPECT_EQ(Px(285, 200), kWhite);

  MarkerNormalSize = 2;  // radius 5 units: 150 to 250
  Use(10, 400);
  v.DrawHighlight(&canvas_, nullptr, false, eye_);
  EXPECT_EQ(Px(200, 150), kBlack);
  EXPECT_EQ(Px(200, 140), kWhite);

  SetCurrentColor4f(0.25f, 0.5f, 0.75f, 1);
  v.DrawHighlight(nullptr, nullptr, false, eye_);  // no OpenGL drawing at all
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{0.25f, 0.5f, 0.75f, 1}));
}

// Scale 1: discs of radius 18 about points 50 units apart.
TEST_F(HighlightCanvas, ElementsHighlightTheirPoints)
{
  Use(1, 260);
  TXRPoint a, b;
  a.SetXYZ(30, 30, 0);
  b.SetXYZ(80, 30, 0);
  TXRPointElement list;
  list.points = {&a, nullptr, &b};
  list.DrawHighlight(&canvas_, nullptr, true, eye_);
  EXPECT_EQ(Px(30, 30), kAqua);
  EXPECT_EQ(Px(80, 30), kAqua);
  EXPECT_EQ(Px(30, 80), kWhite);

  Use(1, 260);
  TXRHardSoft relation;
  DerivedKindPoint master;
  master.SetXYZ(30, 80, 0);
  relation.Master = &master;
  relation.points = {&b};
  relation.DrawHighlight(&canvas_, nullptr, false, eye_);
  EXPECT_EQ(Px(30, 80), kYellow);
  EXPECT_EQ(Px(80, 30), kAqua);
  EXPECT_EQ(Px(30, 30), kWhite);
}

// Scale 1: the landmark's disc of radius 18 at (30, 30), then the green line from a
// 10-unit square about it to the counterpart at (150, 30).
TEST_F(HighlightCanvas, LandmarkDrawsTheLineToAValidCounterpart)
{
  constexpr uint32_t kGreen = 0xFF008000u;
  TDigPoint a, b;
  a.SetXYZ(30, 30, 0);
  b.SetXYZ(150, 30, 0);
  a.symmetryPair = &b;
  Use(1, 200);
  a.DrawHighlight(&canvas_, nullptr, false, eye_);
  EXPECT_EQ(Px(40, 40), kAqua);
  EXPECT_EQ(Px(30, 12), kBlack);
  EXPECT_EQ(Px(25, 30), kGreen);  // the square's left side
  EXPECT_EQ(Px(100, 30), kGreen);
  EXPECT_EQ(Px(149, 30), kGreen);
  EXPECT_EQ(Px(100, 33), kWhite);
  EXPECT_EQ(Px(150, 45), kWhite);  // no marker at the counterpart

  b.SetValid(false);
  Use(1, 200);
  a.DrawHighlight(&canvas_, nullptr, false, eye_);
  EXPECT_EQ(Px(40, 40), kAqua);
  EXPECT_EQ(Px(100, 30), kWhite);
  EXPECT_EQ(Px(25, 30), kAqua);
}

TEST_F(HighlightCanvas, SlidingLandmarksTakeTheColourOfTheirMode)
{
  Use(1, 300);
  TXRSlidingGroup group;
  std::vector<std::unique_ptr<TDigPoint>> landmarks;
  const std::pair<int32_t, uint32_t> modes[] = {
      {0, 0xFFFF0000u}, {1, 0xFFFFFF00u}, {2, 0xFF00FF00u}, {3, 0xFF8CB4FFu}, {7, kAqua}};
  for (size_t i = 0; i < std::size(modes); ++i) {
    landmarks.push_back(std::make_unique<TDigPoint>());
    landmarks.back()->SetXYZ(30 + 50 * double(i), 30, 0);
    group.AddPoint(landmarks.back().get());
    group.slidingModes[i] = modes[i].first;
  }
  group.DrawHighlight(&canvas_, nullptr, false, eye_);
  for (size_t i = 0; i < std::size(modes); ++i)
    EXPECT_EQ(Px(30 + 50 * int(i), 30), modes[i].second) << "mode " << modes[i].first;
}

}  // namespace
