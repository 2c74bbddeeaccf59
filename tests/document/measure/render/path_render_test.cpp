// Outlines written as SVG path data: parsing by hand-worked cases and placement on the
// anchor landmarks.

#include <string>
#include <vector>

#include "document/measure/render/drawing_fixture.h"
#include "document/measure/render/path_parser.h"

namespace {

struct Parsed {
  std::vector<std::vector<std::pair<float, float>>> outlines;
  std::vector<bool> closed;
};

Parsed Parse(const std::string& text)
{
  Parsed out;
  for (const PathSubpath& s : ParsePath(text)) {
    std::vector<std::pair<float, float>> pts;
    for (const vector2& p : FlattenSubpath(s)) pts.emplace_back(p[0], p[1]);
    out.outlines.push_back(pts);
    out.closed.push_back(s.closed);
  }
  return out;
}

using Pts = std::vector<std::pair<float, float>>;

TEST(PathParser, CommandsGiveTheirOutlines)
{
  struct Case {
    const char* text;
    std::vector<Pts> outlines;
    std::vector<bool> closed;
  };
  const Case cases[] = {
      {"M 0 0 L 100 0", {{{0, 0}, {100, 0}}}, {false}},
      {"M10,20L30,40", {{{10, 20}, {30, 40}}}, {false}},
      {"M 10 20 30 40", {{{10, 20}, {30, 40}}}, {false}},
      {"m 10 20 5 5 l 5 0", {{{10, 20}, {15, 25}, {20, 25}}}, {false}},
      {"M 0 0 h 10 v 10 h -10 z", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, {true}},
      {"M 0 10 H 50 V 30", {{{0, 10}, {50, 10}, {50, 30}}}, {false}},
      {"M 0 0 L 10 0 Z L 0 10", {{{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}}, {true, false}},
      // A relative moveto counts from the previous subpath's start.
      {"M 10 10 L 50 50 m 5 5 l 0 5", {{{10, 10}, {50, 50}}, {{15, 15}, {15, 20}}}, {false, false}},
      {"M 1.5e1 0", {{{15, 0}}}, {false}},
      {"M -.5,+2.25", {{{-0.5f, 2.25f}}}, {false}},
      {"M 1e1 0", {}, {}},
      {"M 0 0 L 10 0 A 5 5 0 0 1 20 0 L 30 0", {{{0, 0}, {10, 0}}}, {false}},
      {"M 0 0 L 10 0 Q 1 1 2 2", {{{0, 0}, {10, 0}}}, {false}},
      {"L 10 10", {}, {}},
      {"", {}, {}},
      {"  \t\r\n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = Parse(c.text);
    ASSERT_EQ(p.outlines.size(), c.outlines.size());
    for (size_t i = 0; i < c.outlines.size(); ++i) {
      EXPECT_EQ(p.outlines[i], c.outlines[i]) << "subpath " << i;
      EXPECT_EQ(p.closed[i], c.closed[i]) << "subpath " << i;
    }
  }
}

// B(t) = (1-t)^3 P0 + 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3; at t = 0.5 the curve
// (0,0) (0,50) (100,50) (100,0) is at (50, 37.5). Relative curves start at the current point.
TEST(PathParser, BeziersAddTenSamplesEach)
{
  for (const char* text : {"M 0 0 C 0 50 100 50 100 0", "M 0 0 c 0 50, 100 50, 100 0"}) {
    SCOPED_TRACE(text);
    const Parsed p = Parse(text);
    ASSERT_EQ(p.outlines.size(), 1u);
    const Pts& pts = p.outlines[0];
    ASSERT_EQ(pts.size(), 11u);
    EXPECT_EQ(pts[0], std::make_pair(0.0f, 0.0f));
    EXPECT_NEAR(pts[5].first, 50, 1e-4);
    EXPECT_NEAR(pts[5].second, 37.5, 1e-4);
    EXPECT_NEAR(pts[10].first, 100, 1e-4);
    EXPECT_NEAR(pts[10].second, 0, 1e-4);
  }
  const Parsed two = Parse("M 10 0 L 20 0 c 0 10 10 10 10 0 0 -10 10 -10 10 0");
  ASSERT_EQ(two.outlines[0].size(), 22u);
  EXPECT_NEAR(two.outlines[0][6].first, 25, 1e-4);
  EXPECT_NEAR(two.outlines[0][6].second, 7.5, 1e-4);
  EXPECT_NEAR(two.outlines[0][21].first, 40, 1e-4);
}

using PathDrawing = DrawingCanvasTest;

// Anchors (10, 10) and (60, 10): 100 path units are 50 units, so the path triangle
// (0,0) (100,0) (100,50) lands on (10,10) (60,10) (60,35), filled inside.
TEST_F(PathDrawing, OutlineFollowsItsAnchors)
{
  graphic.SetGraphicKind(gk_svgPath);
  graphic.auxTxt = "M 0 0 L 100 0 L 100 50 Z";
  graphic.fillStyle = bsSolid;
  graphic.fillColor = 0x0000FF;
  graphic.penWidth = 1;
  Point(10, 10);
  Point(60, 10);
  DrawOnCanvas();
  EXPECT_EQ(Px(50, 18), 0xFFFF0000u);
  EXPECT_NE(Px(60, 25), kWhite);
  EXPECT_NE(Px(35, 10), kWhite);
  EXPECT_NE(Px(40, 25), 0xFFFF0000u);
  EXPECT_EQ(Px(65, 20), kWhite);
  EXPECT_EQ(Px(50, 40), kWhite);
}

// Turned by the anchors: A (80, 20) to B (80, 70) points down the canvas, so path +x runs
// down and path +y (a quarter turn clockwise on the screen) to the left; the second pair
// (10, 60)-(50, 60) keeps the path's axes, so its +y runs down.
TEST_F(PathDrawing, TurnsWithTheAnchorsAndRepeatsPerPair)
{
  graphic.SetGraphicKind(gk_svgPath);
  graphic.auxTxt = "M 0 0 L 0 40";
  Point(80, 20);
  Point(80, 70);
  Point(10, 60);
  Point(50, 60);
  DrawOnCanvas();
  EXPECT_EQ(Px(70, 20), kBlack);  // (0, 20) of the path under the first pair
  EXPECT_EQ(Px(10, 68), kBlack);  // (0, 20) under the second, at scale 0.4
  EXPECT_EQ(Px(80, 45), kWhite);
  DrawForPresentation(0);
  EXPECT_EQ(DrawPass.ShapeCount, 2);
}

// A closed subpath exports as an open polyline; only the X-Y plane draws on a canvas.
TEST_F(PathDrawing, PresentationAndPlanes)
{
  graphic.SetGraphicKind(gk_svgPath);
  graphic.auxTxt = "M 0 0 L 100 0 L 100 50 Z M 0 0";
  Point(10, 10);
  Point(60, 10);
  DrawForPresentation(1);
  ASSERT_EQ(slide.Shapes.size(), 1u);
  EXPECT_EQ(slide.Shapes[0].shape.Points.size(), 3u);
  slide.Shapes.clear();
  graphic.option1 = 1;
  DrawForPresentation(1);
  EXPECT_TRUE(slide.Shapes.empty());
}

}  // namespace
