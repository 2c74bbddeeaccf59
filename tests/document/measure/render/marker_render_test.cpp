// Markers on landmarks: canvas shapes by pixels, presentation shapes by their boxes.

#include "document/measure/render/drawing_fixture.h"

namespace {

class MarkerDrawing : public DrawingCanvasTest {
protected:
  void SetUp() override
  {
    graphic.SetGraphicKind(gk_Markers);
    graphic.penWidth = 1;
    Point(50, 50);
  }
};

// Half-sizes round half to even: 2.5 gives 2, 3.5 gives 4, 0.4 gives 0.
TEST_F(MarkerDrawing, HalfSizeRoundsToEven)
{
  graphic.markerType = 1;
  for (auto [aux1, r] : {std::pair{2.5, 2.0}, {3.5, 4.0}, {0.4, 0.0}}) {
    SCOPED_TRACE(aux1);
    graphic.aux1 = aux1;
    slide.Shapes.clear();
    DrawForPresentation(1);
    ASSERT_EQ(slide.Shapes.size(), 1u);
    const TSlideEntry& e = slide.Shapes[0];
    EXPECT_EQ(e.autoShapeType, msoShapeRectangle);
    EXPECT_NEAR(e.width / PresentationPointsPerUnit, 2 * r, 1e-4);
    EXPECT_NEAR(e.left / PresentationPointsPerUnit, 50 - r, 1e-4);
  }
}

// Size 20 about (50, 50). Square: a transparent horizontal hatch inside (red rows between
// white ones) under a black outline at x 30. Dot: a disc of radius 10 in the pen colour,
// also with a clear fill. Triangles: the apex 32.7 units above (below) the point.
TEST_F(MarkerDrawing, CanvasShapes)
{
  graphic.aux1 = 20;
  graphic.markerType = 1;
  graphic.fillStyle = bsHorizontal;
  graphic.fillColor = 0x0000FF;
  DrawOnCanvas();
  int red = 0, white = 0;
  for (int y = 35; y <= 65; ++y) {
    red += Px(50, y) == 0xFFFF0000u;
    white += Px(50, y) == kWhite;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(white, 0);
  EXPECT_EQ(red + white, 31);
  EXPECT_EQ(Px(30, 47), kBlack);
  EXPECT_EQ(Px(25, 50), kWhite);

  struct Case {
    int type;
    int inkX, inkY, blankX, blankY;
  };
  const Case cases[] = {
      {0, 45, 50, 45, 45},  // cross
      {6, 50, 50, 50, 38},  // dot of radius 10
      {4, 50, 25, 50, 70},  // triangle, apex up
      {5, 50, 75, 50, 30},  // inverted triangle
      {3, 50, 25, 40, 25},  // diamond reaching 28.3 up
  };
  graphic.fillStyle = bsSolid;
  graphic.fillColor = 0xFF0000;
  graphic.color = 0x0000FF;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    NewPicture(100, 100);
    graphic.markerType = c.type;
    DrawOnCanvas();
    EXPECT_NE(Px(c.inkX, c.inkY), kWhite);
    EXPECT_EQ(Px(c.blankX, c.blankY), kWhite);
  }
  NewPicture(100, 100);
  graphic.markerType = 6;
  graphic.fillStyle = bsClear;
  DrawOnCanvas();
  EXPECT_EQ(Px(50, 50), 0xFFFF0000u);
}

TEST_F(MarkerDrawing, PresentationShapesAndCounts)
{
  graphic.aux1 = 10;
  Point(20, 20, 0, false);
  Point(70, 70);
  struct Case {
    int type;
    size_t created;
    int32_t shapeType;
  };
  const Case cases[] = {{0, 4, 0},
                        {2, 2, msoShapeOval},
                        {3, 2, msoShapeDiamond},
                        {5, 2, msoShapeIsoscelesTriangle},
                        {7, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    graphic.markerType = c.type;
    DrawPass.ShapeCount = 0;
    DrawForPresentation(0);
    EXPECT_EQ(DrawPass.ShapeCount, c.created ? 2 : 0);  // one per valid point
    slide.Shapes.clear();
    DrawForPresentation(1);
    ASSERT_EQ(slide.Shapes.size(), c.created);
    if (c.created) {
      EXPECT_EQ(slide.Shapes[0].autoShapeType, c.shapeType);
    }
  }
  // The inverted triangle's box: (x - 0.87r, y - r/2, 1.74r, 1.5r), flipped vertically.
  graphic.markerType = 5;
  slide.Shapes.clear();
  DrawForPresentation(1);
  const TSlideEntry& e = slide.Shapes.at(0);
  const double u = PresentationPointsPerUnit;
  EXPECT_TRUE(e.flippedVertically);
  EXPECT_NEAR(e.left / u, 41.3, 1e-4);
  EXPECT_NEAR(e.top / u, 45, 1e-4);
  EXPECT_NEAR(e.width / u, 17.4, 1e-4);
  EXPECT_NEAR(e.height / u, 15, 1e-4);
}

}  // namespace
