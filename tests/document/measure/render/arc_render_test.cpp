// Arcs, pies and circle sectors about a landmark. Canvas angles run clockwise on the
// screen from +x (y down): straight up is 270, straight right 360.

#include "document/measure/render/drawing_fixture.h"

namespace {

using ArcDrawing = DrawingCanvasTest;

// Vertex (50, 50), P0 right at (80, 50), P2 up at (50, 20), radius 20: start g(P2) = 270,
// sweep g(P0) - g(P2) = 90, the upper-right quarter (through (64, 36)). Swapping the
// rays gives the other three quarters.
TEST_F(ArcDrawing, ArcRunsClockwiseFromTheSecondRay)
{
  graphic.SetGraphicKind(gk_Arc);
  graphic.aux1 = 20;
  graphic.penWidth = 2;
  Point(80, 50);
  Point(50, 50);
  Point(50, 20);
  DrawOnCanvas();
  EXPECT_NE(Px(64, 36), kWhite);
  EXPECT_EQ(Px(36, 64), kWhite);
  EXPECT_EQ(Px(64, 64), kWhite);
  DrawForPresentation(1);
  ASSERT_EQ(slide.Shapes.size(), 1u);
  const TSlideEntry& e = slide.Shapes[0];
  const double u = PresentationPointsPerUnit;
  EXPECT_EQ(e.autoShapeType, msoShapeArc);
  EXPECT_NEAR(e.left / u, 50, 1e-4);
  EXPECT_NEAR(e.top / u, 30, 1e-4);
  EXPECT_NEAR(e.width / u, 20, 1e-4);
  EXPECT_DOUBLE_EQ(e.adjustments.at(1), 270);
  EXPECT_DOUBLE_EQ(e.adjustments.at(2), 360);

  NewPicture(100, 100);
  std::swap(graphic.points[0], graphic.points[2]);
  DrawOnCanvas();
  EXPECT_EQ(Px(64, 36), kWhite);
  EXPECT_NE(Px(36, 64), kWhite);
  EXPECT_NE(Px(64, 64), kWhite);
}

// Radius 10.5 rounds to 10 on the canvas; the variable kinds take the distance of the
// radius point; any invalid reference (also the optional 3D reference) draws nothing.
TEST_F(ArcDrawing, PieRadiusAndValidity)
{
  graphic.SetGraphicKind(gk_Pie);
  graphic.aux1 = 10.5;
  graphic.fillStyle = bsSolid;
  graphic.fillColor = 0x0000FF;
  graphic.penWidth = 1;
  Point(80, 50);
  Point(50, 50);
  Point(50, 20);
  DrawOnCanvas();
  EXPECT_EQ(Px(56, 44), 0xFFFF0000u);  // 8.5 from the vertex
  EXPECT_EQ(Px(59, 41), kWhite);  // 12.7 from the vertex
  EXPECT_EQ(Px(45, 55), kWhite);
  DrawForPresentation(1);
  ASSERT_EQ(slide.Shapes.size(), 1u);
  EXPECT_EQ(slide.Shapes[0].autoShapeType, msoShapePie);
  EXPECT_NEAR(slide.Shapes[0].width / PresentationPointsPerUnit, 20, 1e-4);

  graphic.SetGraphicKind(gk_PieVar);
  Point(50, 80);  // radius point 30 from the vertex
  slide.Shapes.clear();
  DrawForPresentation(1);
  ASSERT_EQ(slide.Shapes.size(), 1u);
  EXPECT_NEAR(slide.Shapes[0].width / PresentationPointsPerUnit, 60, 1e-4);

  Point(0, 0, 0, false);  // an invalid 3D reference
  slide.Shapes.clear();
  DrawForPresentation(1);
  EXPECT_TRUE(slide.Shapes.empty());
}

class SectorDrawing : public DrawingCanvasTest {
protected:
  void SetUp() override
  {
    graphic.SetGraphicKind(gk_CircleSeg);
    graphic.aux1 = 20;
    graphic.aux2 = 90;
    graphic.option1 = 1;
    graphic.fillStyle = bsSolid;
    graphic.fillColor = 0x0000FF;
    graphic.penWidth = 1;
  }
  int Count()
  {
    DrawPass.ShapeCount = 0;
    DrawForPresentation(0);
    return DrawPass.ShapeCount;
  }
};

// Centre (50, 50), start (80, 50): aux2 = 90 sweeps from 360 clockwise into the lower
// right quarter; an end point straight below gives the same sweep.
TEST_F(SectorDrawing, SweepFromAngleOrEndPoint)
{
  Point(50, 50);
  Point(80, 50);
  for (bool withEnd : {false, true}) {
    SCOPED_TRACE(withEnd);
    NewPicture(100, 100);
    if (withEnd) {
      graphic.aux2 = 200;
      Point(50, 80);
    }
    DrawOnCanvas();
    EXPECT_EQ(Px(60, 60), 0xFFFF0000u);
    EXPECT_EQ(Px(60, 40), kWhite);
    EXPECT_EQ(Px(40, 60), kWhite);
    slide.Shapes.clear();
    DrawForPresentation(1);
    ASSERT_EQ(slide.Shapes.size(), 1u);
    EXPECT_DOUBLE_EQ(slide.Shapes[0].adjustments.at(1), 360);
    EXPECT_DOUBLE_EQ(slide.Shapes[0].adjustments.at(2), 450);
  }
}

TEST_F(SectorDrawing, GroupsAndTheirSlots)
{
  Point(50, 50);
  EXPECT_EQ(Count(), 0);  // fewer than two references
  Point(80, 50);
  for (int i = 0; i < 4; ++i) Empty();
  Point(20, 20);  // a second group holding only its centre
  EXPECT_EQ(Count(), 1);
  graphic.points[5] = owned[0].get();  // radius point at the centre itself: radius 0
  EXPECT_EQ(Count(), 1);
  Point(0, 0, 0, false);
  graphic.points[5] = owned.back().get();  // an invalid radius point skips its group
  EXPECT_EQ(Count(), 0);
  graphic.points[5] = nullptr;
  graphic.points[2] = owned.back().get();  // so does an invalid end point
  EXPECT_EQ(Count(), 0);
}

TEST_F(SectorDrawing, ModesGiveTheirShapes)
{
  Point(50, 50);
  Point(80, 50);
  const double u = PresentationPointsPerUnit;
  for (auto [mode, type, left] :
       {std::tuple{0, msoShapeArc, 50.0}, {1, msoShapePie, 30.0}, {2, msoShapeChord, 30.0}}) {
    SCOPED_TRACE(mode);
    graphic.option1 = mode;
    slide.Shapes.clear();
    DrawForPresentation(1);
    ASSERT_EQ(slide.Shapes.size(), 1u);
    EXPECT_EQ(slide.Shapes[0].autoShapeType, type);
    EXPECT_NEAR(slide.Shapes[0].left / u, left, 1e-4);
    EXPECT_NEAR(slide.Shapes[0].top / u, 30, 1e-4);
  }
  // The chord fills only the segment its chord (70, 50)-(50, 70) cuts off: (57, 57) lies
  // inside the quarter disc but on the centre's side of it, (62, 62) beyond it.
  graphic.option1 = 2;
  NewPicture(100, 100);
  DrawOnCanvas();
  EXPECT_EQ(Px(57, 57), kWhite);
  EXPECT_EQ(Px(62, 62), 0xFFFF0000u);
}

}  // namespace
