// Tooth outlines placed on two landmarks, checked through their exported polylines
// (presentation points divided back to tracing units) and by pixels.

#include <algorithm>
#include <vector>

#include "document/measure/render/drawing_fixture.h"

namespace {

class ToothDrawing : public DrawingCanvasTest {
protected:
  // The outlines of the creating pass in tracing units.
  std::vector<std::vector<TFloatPoint>> Outlines()
  {
    slide.Shapes.clear();
    DrawForPresentation(1);
    std::vector<std::vector<TFloatPoint>> out;
    for (const TSlideEntry& e : slide.Shapes) {
      std::vector<TFloatPoint> pts;
      for (const TFloatPoint& p : e.shape.Points)
        pts.push_back({p.x / PresentationPointsPerUnit, p.y / PresentationPointsPerUnit});
      out.push_back(pts);
    }
    return out;
  }
};

void ExpectAt(const TFloatPoint& p, double x, double y)
{
  EXPECT_NEAR(p.x, x, 1e-3);
  EXPECT_NEAR(p.y, y, 1e-3);
}

// Incisal edge (20, 10), apex (20, 83.5): scale 73.5 / 735 = 0.1, the axis pointing down
// the canvas. The crown's vertex (0, 0) lands on the incisal edge, the root's (735, 0) on
// the apex; crown vertex (309, -99) lands at (20 - sigma 9.9, 10 + 30.9), so Left mirrors
// it across the axis.
TEST_F(ToothDrawing, UpperIncisorSitsOnItsLandmarks)
{
  graphic.SetGraphicKind(gk_UpperIncisor);
  Point(20, 10);
  Point(20, 83.5);
  for (int option : {0, 1}) {
    SCOPED_TRACE(option);
    graphic.option1 = option;
    const auto outlines = Outlines();
    ASSERT_EQ(outlines.size(), 2u);
    ASSERT_EQ(outlines[0].size(), 29u);
    ASSERT_EQ(outlines[1].size(), 25u);
    ExpectAt(outlines[0][10], 20, 10);
    ExpectAt(outlines[1][7], 20, 83.5);
    ExpectAt(outlines[0][1], option == 0 ? 29.9 : 10.1, 40.9);
  }
}

// Twice the landmark distance gives twice the outline about the first landmark.
TEST_F(ToothDrawing, OutlineScalesWithTheLandmarks)
{
  graphic.SetGraphicKind(gk_LowerMolar);
  Point(10, 10);
  Point(31.1, 10);
  const auto small = Outlines();
  owned[1]->SetXYZ(52.2, 10, 0);
  const auto large = Outlines();
  ASSERT_EQ(small.size(), 2u);
  ASSERT_EQ(large.size(), 2u);
  for (size_t t = 0; t < 2; ++t)
    for (size_t i = 0; i < small[t].size(); ++i)
      ExpectAt(large[t][i], 10 + 2 * (small[t][i].x - 10), 10 + 2 * (small[t][i].y - 10));
}

TEST_F(ToothDrawing, PairsKindsAndCounts)
{
  graphic.SetGraphicKind(gk_UpperMolar);
  Point(10, 10);
  Point(40, 40);
  Point(50, 10);
  Point(80, 40);
  DrawForPresentation(0);
  EXPECT_EQ(DrawPass.ShapeCount, 6);  // three outlines, two pairs
  owned[3]->SetValid(false);
  DrawPass.ShapeCount = 0;
  DrawForPresentation(0);
  EXPECT_EQ(DrawPass.ShapeCount, 3);

  graphic.SetGraphicKind(gk_UpperFirstPremolar);
  const auto first = Outlines();
  graphic.SetGraphicKind(gk_UpperSecondPremolar);
  const auto second = Outlines();
  ASSERT_EQ(first.size(), second.size());
  for (size_t t = 0; t < first.size(); ++t)
    for (size_t i = 0; i < first[t].size(); ++i)
      ExpectAt(second[t][i], first[t][i].x, first[t][i].y);
}

// Incisal edge (10, 50), apex (83.5, 50): the crown's inner point (160, 0) lies at (26, 50)
// and is filled; the outline is drawn round the crown and root.
TEST_F(ToothDrawing, FilledOnTheCanvas)
{
  graphic.SetGraphicKind(gk_UpperIncisor);
  graphic.fillStyle = bsSolid;
  graphic.fillColor = 0x0000FF;
  graphic.penWidth = 1;
  Point(10, 50);
  Point(83.5, 50);
  DrawOnCanvas();
  EXPECT_EQ(Px(26, 50), 0xFFFF0000u);
  EXPECT_NE(Px(10, 50), kWhite);
  EXPECT_EQ(Px(50, 20), kWhite);
  EXPECT_EQ(Px(95, 50), kWhite);
}

}  // namespace
