#include "stats/shape/shape_setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/measure/shape_model.h"
#include "stats/shape/regressions.h"

namespace {

// Two landmarks at (1, 0) and (-1, 0); one loading per component on the first
// landmark's x (and, in form space, on ln(centroid size)).
std::unique_ptr<TXRPCA> TwoPoints(bool formSpace, T1DRealVector variances, T2DRealArray loadings)
{
  auto m = std::make_unique<TXRPCA>();
  m->formSpace = formSpace;
  m->Consensus = {1, 0, -1, 0};
  m->Variances = std::move(variances);
  m->PCs = std::move(loadings);
  return m;
}

}  // namespace

TEST(ShapeSetting, FormSpaceShapeScalesByExpOfSizeScore)
{
  // Row 0 is ln(CS): s = 0.5 w; the first landmark's x moves by 0.2 w.
  const auto m = TwoPoints(true, {1}, {{0.5}, {0.2}, {0}, {0}, {0}});
  const TShapePair s = EvaluateShape(*m, {1}, 10);
  const double grow = std::exp(0.5), shrink = std::exp(-0.5);
  EXPECT_NEAR(s.plus[0][0], 1.2 * grow * 10, 1e-12);
  EXPECT_NEAR(s.minus[0][0], 0.8 * shrink * 10, 1e-12);
  EXPECT_NEAR(s.plus[1][0], -1 * grow * 10, 1e-12);
  EXPECT_NEAR(s.minus[1][0], -1 * shrink * 10, 1e-12);
  EXPECT_EQ(s.plus[1][2], 0);  // a 2D model lies in z = 0
  // Shape space: no scaling, the mirror is symmetric about the consensus.
  const auto shape = TwoPoints(false, {1}, {{0.2}, {0}, {0}, {0}});
  const TShapePair t = EvaluateShape(*shape, {2}, 1);
  EXPECT_NEAR(t.plus[0][0], 1.4, 1e-12);
  EXPECT_NEAR(t.minus[0][0], 0.6, 1e-12);
}

TEST(ShapeSetting, DisplayZoomOfTheComponents)
{
  struct Case {
    const char* what;
    std::unique_ptr<TXRPCA> m;
    double zoom;
  };
  Case cases[] = {
      {"nothing displaced", TwoPoints(false, {}, {{}, {}, {}, {}}), 1000.0 / 100},
      {"all zero", [] {
         auto m = TwoPoints(false, {0}, {{0}, {0}, {0}, {0}});
         m->Consensus = {0, 0, 0, 0};
         return m;
       }(), 1000.0 / 100},
      // |1 + 4 sqrt(0.04) 1| = 1.8, 5 % more.
      {"shape space", TwoPoints(false, {0.04}, {{1}, {0}, {0}, {0}}), 1000 / (1.8 * 1.05)},
      // PC 1 (sd 1, loading 0.5) would reach 3, but a form-space model's scale starts
      // with PC 2, which reaches |1 + 4 * 0.1 * 0.1| = 1.04.
      {"form space skips PC 1", TwoPoints(true, {1, 0.01}, {{0, 0}, {0.5, 0.1}, {0, 0}, {0, 0}, {0, 0}}),
       1000 / (1.04 * 1.05)},
  };
  for (const Case& c : cases) EXPECT_NEAR(DisplayZoom2D(*c.m), c.zoom, 1e-9) << c.what;
}

TEST(ShapeSetting, WeightsOfTheSettings)
{
  const auto pm = TwoPoints(false, {4, 1, 0.25}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  const TXRPCA& m = *pm;
  // PC 2 chosen at 2 SD; the others at their held values.
  EXPECT_EQ(SettingWeights(m, 1, 2, {0, 1, 9, 3}, {}), (T1DRealVector{2, 2, 1.5}));
  EXPECT_EQ(ComponentWeights(m, 2, 3), (T1DRealVector{0, 0, 1.5}));
  TLinearRegressions r;
  r.LinearRegressions = {{1, 2}, {0, -1}};
  r.XMean = 10;
  r.XStdDev = 2;
  r.LinearRegressionsValid = true;
  // X = 10 + 1.5 * 2 = 13.
  EXPECT_EQ(SettingWeights(m, -1, 1.5, {0, 0, 0, 0}, r), (T1DRealVector{27, -13}));
  r.LinearRegressionsValid = false;
  EXPECT_EQ(RegressionWeights(r, 3), (T1DRealVector{0, 0}));
}

// The consensus needs no loadings: a model whose loadings are missing still gives it.
TEST(ShapeSetting, ConsensusPointsWithoutLoadings)
{
  const auto m = TwoPoints(false, {}, {});
  const std::vector<vectord3> points = ConsensusPoints(*m, 10);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], (vectord3{10, 0, 0}));
  EXPECT_EQ(points[1], (vectord3{-10, 0, 0}));
}

// Data-table rows hold centroid size and its logarithm before the scores; the specimens
// end at the first row that does not fit the model.
TEST(ShapeSetting, SpecimenShapesEndAtTheFirstRowThatDoesNotFit)
{
  struct Case {
    const char* what;
    T2DRealArray loadings;
    std::vector<T1DRealVector> rows;
    std::vector<double> firstX;  // first landmark's x of each specimen drawn
  };
  const Case cases[] = {
      {"all fit", {{0.5}, {0}, {0}, {0}}, {{1, 0, 2}, {1, 0, -2}}, {2, 0}},
      {"fewer scores count 0", {{0.5}, {0}, {0}, {0}}, {{1, 0}}, {1}},
      {"more scores than components",
       {{0.5}, {0}, {0}, {0}},
       {{1, 0, 2}, {1, 0, 2, 1}, {1, 0, 0}},
       {2}},
      {"loadings too short", {{0.5}}, {{1, 0, 2}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto m = TwoPoints(false, {1}, c.loadings);
    const std::vector<TShapePair> shapes = SpecimenShapes(*m, c.rows, 1);
    ASSERT_EQ(shapes.size(), c.firstX.size());
    for (size_t r = 0; r < shapes.size(); ++r)
      EXPECT_NEAR(shapes[r].plus[0][0], c.firstX[r], 1e-12);
  }
}
