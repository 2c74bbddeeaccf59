/*
 * Checks randomly filled specimen tables, coordinates rebuilt from a row of scores, and the shapes
 * and captions of a component setting. The fixture loads the same small 2D model afresh for each
 * test, so a test may alter its copy. Two index conventions run through the cases: a score row
 * starts with centroid size and its logarithm, so component L (from 0) sits in column L + 2, while
 * a list of held values keeps slot 0 for X, so PC k sits at index k.
 */
#include "stats/shape/synthetic_specimens.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "document/measure/shape_model.h"
#include "framework/text/format_settings.h"
#include "stats/shape/shape_fixture.h"

namespace {

// Takes coordinates interleaved point by point, d to a point, and sums squared distances from the
// centroid one axis at a time. {3, 0, -3, 0} with d = 2 has means of 0 and gives sqrt(18).
double CentroidSize(const T1DRealVector& c, size_t d)
{
  const size_t n = c.size() / d;
  double ss = 0;
  for (size_t k = 0; k < d; ++k) {
    double mean = 0;
    for (size_t p = 0; p < n; ++p) mean += c[p * d + k];
    mean /= static_cast<double>(n);
    for (size_t p = 0; p < n; ++p) ss += (c[p * d + k] - mean) * (c[p * d + k] - mean);
  }
  return std::sqrt(ss);
}

class SyntheticSpecimens : public ::testing::Test {
protected:
  void SetUp() override
  {
    ref = LoadReference("shape_permutation");
    ShapeModelOf(ref, pca);
    pca.ConsensusLnCS = std::log(50.0);
  }
  std::map<std::string, T2DRealArray> ref;
  TXRPCA pca;
};

TEST_F(SyntheticSpecimens, RandomScoresFollowTheVariances)
{
  TSpecimenTable table;
  // 100000 is the largest count accepted, as the refusal of 100001 below shows. Names are padded
  // to the digits of the count, hence "000001" here but "1" for a single specimen.
  ASSERT_TRUE(FillRandom(table, pca, 100000, 12345));
  ASSERT_EQ(table.Count(), 100000u);
  EXPECT_EQ(table.NamesData.front(), "000001");
  EXPECT_EQ(table.NamesData.back(), "100000");
  EXPECT_NEAR(table.PCScoresData[7][0], 50.0, 1e-5);
  for (size_t L = 0; L < pca.Variances.size(); ++L) {
    double sum = 0, ss = 0;
    for (const auto& row : table.PCScoresData) {
      sum += row[L + 2];
      ss += row[L + 2] * row[L + 2];
    }
    const double n = 100000, v = pca.Variances[L];
    // Mean within 5 standard errors of 0; variance within 5 of its own (sd v * sqrt(2 / n)).
    EXPECT_NEAR(sum / n, 0, 5 * std::sqrt(v / n)) << L;
    // ss is taken about 0, the mean the scores are drawn around, and not about the sample mean.
    EXPECT_NEAR(ss / n, v, 5 * v * std::sqrt(2 / n)) << L;
  }
  // A refused count must leave the earlier table as it was, while an accepted one replaces its
  // rows instead of adding to them.
  for (int32_t count : {0, 100001}) EXPECT_FALSE(FillRandom(table, pca, count, 1));
  EXPECT_EQ(table.Count(), 100000u);
  ASSERT_TRUE(FillRandom(table, pca, 1, 1));
  EXPECT_EQ(table.NamesData, T1DStringVector{"1"});
}

TEST_F(SyntheticSpecimens, RebuiltSizesAndPCSettings)
{
  // Shape space: size = exp(ln CS) times the size of consensus + scores (unit consensus).
  const T1DRealVector row = {20, std::log(20.0), 0, 0, 0, 0};
  // The size comes from the row's own logarithm, not from the model's ConsensusLnCS of ln 50:
  // exp(ln 20) = 20, at 10 units to the millimetre, is 200.
  EXPECT_NEAR(CentroidSize(SpecimenCoordinates(pca, row), 2), 200, 1e-3);

  // Form space: the loadings' ln(CS) row adds to the size.
  TXRPCA form;
  ShapeModelOf(ref, form);
  form.formSpace = true;
  // Inserting the ln(CS) row moves every coordinate's loadings down by one row. The PC 1 score of
  // 0.2 times the loading 0.5 adds 0.1 to the logarithm, hence the factor exp(0.1) below.
  form.PCs.insert(form.PCs.begin(), T1DRealVector{0.5, 0, 0, 0});
  const T1DRealVector onPC1 = {20, std::log(20.0), 0.2, 0, 0, 0};
  // A score on PC 1 may itself change the size of the configuration, so the expected size is
  // scaled from this shape-space result and not from the bare 200.
  const T1DRealVector shapeOnly = SpecimenCoordinates(pca, onPC1);
  EXPECT_NEAR(CentroidSize(SpecimenCoordinates(form, onPC1), 2), CentroidSize(shapeOnly, 2) * std::exp(0.1),
              1e-3);

  TLinearRegressions none;
  const TPCValueShapes zero = PCValueShapes(pca, 2, 0.0, {0, 0, 0, 0, 0}, none, 100);
  EXPECT_EQ(zero.MinusShape, zero.ConsensusShape);
  EXPECT_EQ(zero.PlusShape, zero.ConsensusShape);
  EXPECT_NEAR(CentroidSize(zero.ConsensusShape, 2), 1000, 1e-9);
  // Item 0 takes its scores from the regression lines, so without any the plus shape stays on the
  // consensus even at 2. An empty list of held values is accepted.
  EXPECT_EQ(PCValueShapes(pca, 0, 2.0, {}, none, 1).PlusShape, PCValueShapes(pca, 0, 0, {}, none, 1).ConsensusShape);

  // PC 2 at +1.5 sd with PC 1 held at 1: plus and minus mirror each other about the consensus.
  const TPCValueShapes set = PCValueShapes(pca, 2, 1.5, {0, 1, 0, 0, 0}, none, 1);
  for (size_t j = 0; j < set.PlusShape.size(); ++j) {
    // Held and chosen values both count in standard deviations, so each is multiplied by the root
    // of its variance. The 10 is units per millimetre at size 1.
    const double expected = 10 * (pca.PCs[j][0] * std::sqrt(pca.Variances[0]) +
                                  pca.PCs[j][1] * 1.5 * std::sqrt(pca.Variances[1]));
    EXPECT_NEAR(set.PlusShape[j] - set.ConsensusShape[j], expected, 1e-5);
    EXPECT_NEAR(set.ConsensusShape[j] - set.MinusShape[j], expected, 1e-5);
  }
}

// A model read from a damaged template can hold fewer loadings per row than variances,
// or fewer rows than coordinates: the loadings it lacks move nothing, exactly as zeros.
TEST_F(SyntheticSpecimens, LoadingsTheModelLacksCountAsZero)
{
  TXRPCA shortRows, padded;
  ShapeModelOf(ref, shortRows);
  ShapeModelOf(ref, padded);
  for (TXRPCA* m : {&shortRows, &padded}) m->formSpace = true;
  shortRows.PCs.insert(shortRows.PCs.begin(), T1DRealVector{0.5});
  padded.PCs.insert(padded.PCs.begin(), T1DRealVector(pca.Variances.size(), 0.0));
  padded.PCs[0][0] = 0.5;
  // Row 0 was already built for both models, so the loop starts at 1. It keeps the PC 1 loading
  // alone, by cutting the row in one model and by zeroing the rest in the other.
  for (size_t r = 1; r < shortRows.PCs.size(); ++r) {
    shortRows.PCs[r].resize(1);
    std::fill(padded.PCs[r].begin() + 1, padded.PCs[r].end(), 0.0);
  }
  // The last point has no loading rows at all.
  const size_t lastPoint = 2;
  shortRows.PCs.resize(shortRows.PCs.size() - lastPoint);
  for (size_t r = padded.PCs.size() - lastPoint; r < padded.PCs.size(); ++r)
    std::fill(padded.PCs[r].begin(), padded.PCs[r].end(), 0.0);

  const T1DRealVector row = {20, std::log(20.0), 0.2, -0.1, 0.05, 0.3};
  EXPECT_EQ(SpecimenCoordinates(shortRows, row), SpecimenCoordinates(padded, row));
  const T1DRealVector held = {0, 1, -0.5, 0.25, 2, 0};
  TLinearRegressions lines;
  lines.LinearRegressions = {{0.1, 0.2}, {-0.3, 0.1}, {0, 0.5}, {0.2, 0}};
  lines.XMean = 3;
  lines.XStdDev = 2;
  lines.LinearRegressionsValid = true;
  // Covers the regression, a component whose loadings are kept and one whose loadings are missing.
  // For item 3 the shape still leaves the consensus, because PC 1 is held at 1; without that the
  // last check would fail.
  for (int32_t item : {0, 1, 3}) {
    const TPCValueShapes a = PCValueShapes(shortRows, item, 1.5, held, lines, 10);
    const TPCValueShapes b = PCValueShapes(padded, item, 1.5, held, lines, 10);
    EXPECT_EQ(a.MinusShape, b.MinusShape) << item;
    EXPECT_EQ(a.PlusShape, b.PlusShape) << item;
    EXPECT_NE(a.PlusShape, a.ConsensusShape) << item;
  }
}

// "Regression X" in form space, worked by hand: X = 3 + 2 * 1.5 = 6 gives the raw scores
// 0.1 + 0.2 * 6 = 1.3 and 0 - 1 * 6 = -6; the ln(CS) loading 0.5 of PC 1 makes the size
// factor exp(0.65) on the setting and exp(-0.65) on its opposite; 10 mm is 100 units.
TEST(PCValueShapes, RegressionXInFormSpace)
{
  TXRPCA m;
  m.formSpace = true;
  m.Consensus = {1, 0, 0, 1, 0, 0};
  // Regression scores are raw, so the variance 4 must not enter: scaling by its root would turn
  // the PC 1 score 1.3 into 2.6.
  m.Variances = {4, 1};
  // Seven rows are the ln(CS) row and the x and y of three points, so coordinate j has its
  // loadings in row j + 1.
  m.PCs.assign(7, T1DRealVector(2, 0.0));
  m.PCs[0][0] = 0.5;  // ln(CS)
  m.PCs[1][0] = 1;  // x of point 0
  m.PCs[4][1] = 1;  // y of point 1
  TLinearRegressions lines;
  lines.LinearRegressions = {{0.1, 0.2}, {0, -1}};
  lines.XMean = 3;
  lines.XStdDev = 2;
  lines.LinearRegressionsValid = true;
  const TPCValueShapes shapes = PCValueShapes(m, 0, 1.5, {0, 0, 0}, lines, 10);
  const double up = std::exp(0.65), down = std::exp(-0.65);
  // Index 0 moves by 1.3 from 1, to 2.3 and -0.3; index 3 moves by -6 from 1, to -5 and 7. Index 2
  // has no loading and stays at 0.
  const struct {
    const T1DRealVector& shape;
    size_t index;
    double want;
  } cases[] = {{shapes.PlusShape, 0, 2.3 * 100 * up},
               {shapes.MinusShape, 0, -0.3 * 100 * down},
               {shapes.PlusShape, 3, -5 * 100 * up},
               {shapes.MinusShape, 3, 7 * 100 * down},
               {shapes.PlusShape, 2, 0},
               {shapes.ConsensusShape, 0, 100},
               {shapes.ConsensusShape, 3, 100}};
  // The tolerance is relative for large values and falls back to 1e-5 where the wanted value is 0.
  for (const auto& c : cases)
    EXPECT_NEAR(c.shape[c.index], c.want, 1e-5 * std::max(1.0, std::abs(c.want))) << c.index;
  // The lines keep their numbers; clearing the flag alone must be enough to have them ignored.
  lines.LinearRegressionsValid = false;
  const TPCValueShapes none = PCValueShapes(m, 0, 1.5, {0, 0, 0}, lines, 10);
  EXPECT_EQ(none.PlusShape, none.ConsensusShape);
  EXPECT_EQ(none.MinusShape, none.ConsensusShape);
}

// The texts come in the order minus, consensus, plus. The list in brackets stops at PC5, so a
// chosen PC7 is named only in front of it, and item 0 is captioned as X without a list.
TEST(PCValueComments, ChosenValueAndHeldValues)
{
  const T1DRealVector held = {0, 1, -2, 0.5, 0, 3, 0, 9};
  // 1.25 checks the rounding to one decimal, where the half goes away from zero on both sides: 1.3
  // and -1.3.
  const auto pc2 = PCValueComments(3, 1.25, held, FileFormatSettings);
  EXPECT_EQ(pc2[0], "PC3 set at -1.3 (PC1: 1.0, PC2: -2.0, PC3: -1.3, PC4: 0.0, PC5: 3.0)");
  EXPECT_EQ(pc2[1], "Consensus");
  EXPECT_EQ(pc2[2], "PC3 set at 1.3 (PC1: 1.0, PC2: -2.0, PC3: 1.3, PC4: 0.0, PC5: 3.0)");
  const auto pc7 = PCValueComments(7, 2, held, FileFormatSettings);
  EXPECT_EQ(pc7[0], "PC7 set at -2.0 (PC1: 1.0, PC2: -2.0, PC3: 0.5, PC4: 0.0, PC5: 3.0)");
  EXPECT_EQ(PCValueComments(0, 0.5, held, FileFormatSettings)[0], "X set at -0.5");
}

}  // namespace
