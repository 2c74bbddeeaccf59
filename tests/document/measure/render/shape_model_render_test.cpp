// Drawings of a shape model: markers on its consensus fitted onto the landmarks, and
// lines joining each fitted consensus point to its landmark.

#include "document/measure/render/drawing_fixture.h"
#include "document/measure/shape_model.h"

namespace {

class ShapeModelDrawing : public DrawingCanvasTest {
protected:
  // A 2D model over four landmarks whose consensus is a unit square.
  void Model(const std::vector<std::pair<double, double>>& landmarks)
  {
    for (auto [x, y] : landmarks) {
      landmarks_.push_back(TXRPoint::Build3D(x, y, 0));
      model.points.push_back(landmarks_.back().get());
    }
    model.Samples = 5;
    model.Consensus = {-0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0.5};
    model.Variances.assign(8, 1.0);
    for (size_t r = 0; r < 8; ++r) {
      model.PCs.emplace_back(8, 0.0);
      model.PCs.back()[r] = 1;
    }
    model.SetDataValid(true);
    graphic.points = {&model};
  }

  TXRPCA model;
  std::vector<std::unique_ptr<TXRPoint>> landmarks_;
};

// Landmarks forming a square: the fitted consensus is that square, so each marker sits
// on a landmark.
TEST_F(ShapeModelDrawing, ConsensusMarkersSitOnTheFittedShape)
{
  graphic.SetGraphicKind(gk_PCAConsensusMarkers);
  graphic.markerType = 1;
  graphic.aux1 = 5;
  Model({{20, 20}, {80, 20}, {80, 80}, {20, 80}});
  DrawForPresentation(1);
  ASSERT_EQ(slide.Shapes.size(), 4u);
  const double u = PresentationPointsPerUnit;
  const double lefts[] = {15, 75, 75, 15}, tops[] = {15, 15, 75, 75};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(slide.Shapes[i].left / u, lefts[i], 1e-3) << i;
    EXPECT_NEAR(slide.Shapes[i].top / u, tops[i], 1e-3) << i;
  }
}

// Consensus point i is joined to landmark i; a drawing without its model draws nothing.
TEST_F(ShapeModelDrawing, JoinLinesPairConsensusAndLandmark)
{
  graphic.SetGraphicKind(gk_PCAJoinPoints);
  Model({{20, 20}, {80, 20}, {80, 80}, {30, 70}});
  const TPointList fitted = model.ConsensusPoints();
  ASSERT_EQ(fitted.size(), 4u);
  DrawForPresentation(1);
  ASSERT_EQ(slide.Shapes.size(), 4u);
  const double u = PresentationPointsPerUnit;
  for (size_t i = 0; i < 4; ++i) {
    const auto& pts = slide.Shapes[i].shape.Points;
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[0].x / u, fitted[i]->GetX(), 1e-3) << i;
    EXPECT_NEAR(pts[0].y / u, fitted[i]->GetY(), 1e-3) << i;
    EXPECT_NEAR(pts[1].x / u, landmarks_[i]->GetX(), 1e-3) << i;
    EXPECT_NEAR(pts[1].y / u, landmarks_[i]->GetY(), 1e-3) << i;
  }
  EXPECT_GT(std::hypot(fitted[3]->GetX() - 30, fitted[3]->GetY() - 70), 1);

  graphic.points = {nullptr};
  DrawPass.ShapeCount = 0;
  DrawForPresentation(0);
  EXPECT_EQ(DrawPass.ShapeCount, 0);
}

}  // namespace
