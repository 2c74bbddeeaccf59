// Shape model hint pictures checked by pixels, on a canvas and in an off-screen OpenGL view.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "../../render/primitives/primitive_test_fixture.h"
#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "document/support/canvas_test.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shapes2d/marker.h"
#include "support/opaque_colours.h"

namespace {

constexpr uint32_t kLandmarkFill = 0xFF007FFFu, kConsensusFill = 0xFF00CC00u;

// A square of side 60 at (20, 20) and a model whose consensus is that square and whose
// first component pushes the right-hand corners (landmarks 1 and 2) to the right:
// at 3 standard deviations they move by 3 * sigma * loading * S = 3 * 0.2 * sqrt(0.5) *
// sqrt(7200) = 36.
struct SquareModelScene {
  SquareModelScene()
  {
    const double xy[4][2] = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
    for (const auto& p : xy) {
      pts.push_back(TXRPoint::Build(p[0], p[1]));
      m.points.push_back(pts.back().get());
    }
    m.SetDataValid(true);
    m.Samples = 5;
    m.Consensus = {-0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0.5};
    m.Variances.assign(8, 0.0);
    m.Variances[0] = 0.04;
    m.PCs.assign(8, std::vector<double>(8, 0.0));
    m.PCs[2][0] = m.PCs[4][0] = std::sqrt(0.5);
  }
  std::vector<std::unique_ptr<TXRPoint>> pts;
  TXRPCA m;
};

class ShapeModelCanvas : public CanvasTest {
protected:
  void SetUp() override
  {
    CanvasUnitScale = 1;
    MarkerNormalSize = 2;  // markers 10 units from centre to tip
    NewPicture(160, 120);
  }
  bool AllWhite() const { return Count(kWhite) == 160 * 120; }

  SquareModelScene model_;
};

TEST_F(ShapeModelCanvas, LandmarksAndConsensusMarkers)
{
  // The dataset is the consensus itself, so the fitted consensus covers the landmarks.
  model_.m.DrawPoints(&canvas_);
  EXPECT_EQ(Px(20, 20), kLandmarkFill);
  EXPECT_EQ(Px(80, 80), kLandmarkFill);
  EXPECT_EQ(Px(26, 26), kWhite);  // outside the diamond, inside its square
  EXPECT_EQ(Px(20, 12), kLandmarkFill);
  model_.m.DrawConsensus(&canvas_);
  EXPECT_EQ(Px(20, 20), kConsensusFill);
  EXPECT_EQ(Px(80, 20), kConsensusFill);
  EXPECT_EQ(Px(20, 30), 0xFF000000u);  // black edge of the circle, radius 10
}

TEST_F(ShapeModelCanvas, DeformationLines)
{
  model_.m.DrawLines(&canvas_, 1);
  // Landmark 1 at (80, 20): blue towards +3 SD (116, 20), red towards -3 SD (44, 20).
  EXPECT_EQ(Px(100, 20), kBlue);
  EXPECT_EQ(Px(115, 20), kBlue);
  EXPECT_EQ(Px(60, 20), kRed);
  EXPECT_EQ(Px(45, 20), kRed);
  EXPECT_EQ(Px(118, 20), kWhite);
  EXPECT_EQ(Px(42, 20), kWhite);
  EXPECT_EQ(Px(100, 80), kBlue);
  // The left-hand corners do not move on this component.
  EXPECT_EQ(Px(30, 20), kWhite);
  EXPECT_EQ(Px(10, 80), kWhite);
}

TEST_F(ShapeModelCanvas, NothingDrawnWhenNotComputable)
{
  model_.m.DrawLines(&canvas_, 0);
  model_.m.DrawLines(&canvas_, 9);
  EXPECT_TRUE(AllWhite());
  model_.pts[2]->SetValid(false);
  model_.m.DrawPoints(&canvas_);
  model_.m.DrawConsensus(&canvas_);
  model_.m.DrawLines(&canvas_, 1);
  EXPECT_TRUE(AllWhite());
}

TEST_F(ShapeModelCanvas, FormSpaceSizeTermStretchesThePlusSide)
{
  // Form space: row 0 is ln(centroid size). A loading of ln(2)/0.6 on it makes the size
  // term s = loading * sigma * 3 = ln 2, so the + end lies twice as far and the - end
  // half as far as in shape space: 72 and 18 units from (80, 20).
  SquareModelScene form;
  form.m.formSpace = true;
  form.m.Variances.assign(9, 0.0);
  form.m.Variances[0] = 0.04;
  form.m.PCs.assign(9, std::vector<double>(9, 0.0));
  form.m.PCs[0][0] = std::log(2.0) / 0.6;
  form.m.PCs[3][0] = form.m.PCs[5][0] = std::sqrt(0.5);
  form.m.DrawLines(&canvas_, 1);
  EXPECT_EQ(Px(150, 20), kBlue);
  EXPECT_EQ(Px(154, 20), kWhite);
  EXPECT_EQ(Px(63, 20), kRed);
  EXPECT_EQ(Px(60, 20), kWhite);
}

TEST_F(ShapeModelCanvas, CanvasPointsAreRoundedAtTheDisplayScale)
{
  // A unit square with a corner at (12.34, 5.67): at 10 logical units per drawing unit
  // the corner lies at (123.4, 56.7), drawn at (123, 57). The component moves that corner
  // along x by 3 * sigma * S = 2 drawing units, so the line runs along row 57.
  CanvasUnitScale = 10;
  const double xy[4][2] = {{12.34, 5.67}, {13.34, 5.67}, {13.34, 6.67}, {12.34, 6.67}};
  std::vector<std::unique_ptr<TXRPoint>> pts;
  TXRPCA m;
  for (const auto& p : xy) {
    pts.push_back(TXRPoint::Build(p[0], p[1]));
    m.points.push_back(pts.back().get());
  }
  m.SetDataValid(true);
  m.Samples = 5;
  m.Consensus = {-0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0.5};
  const double sigma = 2.0 / (3 * std::sqrt(2.0));  // centroid size S = sqrt(2)
  m.Variances.assign(8, 0.0);
  m.Variances[0] = sigma * sigma;
  m.PCs.assign(8, std::vector<double>(8, 0.0));
  m.PCs[0][0] = 1;
  m.DrawLines(&canvas_, 1);
  EXPECT_EQ(Px(133, 57), kBlue);
  EXPECT_EQ(Px(113, 57), kRed);
  EXPECT_EQ(Px(133, 56), kWhite);
  EXPECT_EQ(Px(113, 58), kWhite);
  EXPECT_EQ(Px(145, 57), kWhite);  // + end at 143
  EXPECT_EQ(Px(101, 57), kWhite);  // - end at 103
}

class ShapeModelGL : public PrimitiveTest {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    pass_->ShadingMode = 1;
    MarkerNormalSize = 2;
  }
  void TearDown() override
  {
    MarkerNormalSize = savedMarker_;
    PrimitiveTest::TearDown();
  }
  SquareModelScene model_;

private:
  double savedMarker_ = MarkerNormalSize;
};

TEST_F(ShapeModelGL, MarkersAndLinesTakeTheirColours)
{
  model_.m.DrawPoints(nullptr);
  Read();
  const uint32_t landmark = Pixel(20, 20);
  EXPECT_EQ(landmark >> 16, 0u);
  EXPECT_NEAR(double((landmark >> 8) & 0xFF), 127.5, 1.0);
  EXPECT_EQ(landmark & 0xFF, 0xFFu);

  Clear();
  model_.m.DrawConsensus(nullptr);
  Read();
  EXPECT_EQ(Pixel(80, 80), 0x00CC00u);

  Clear();
  model_.m.DrawLines(nullptr, 1);
  Read();
  // A one-pixel line on y = 20 lies on a pixel edge: it falls into row 19 or 20.
  EXPECT_EQ(Count(99, 19, 101, 20, 0x0000FFu), 3);
  EXPECT_EQ(Count(59, 19, 61, 20, 0xFF0000u), 3);
  EXPECT_EQ(Count(25, 15, 35, 25, 0), 121);
}

}  // namespace
