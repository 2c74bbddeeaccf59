/*
 * Checks the polynomial fits of scores on X, from the single fit up to the equations written for
 * each group. Fits that can be determined are compared with numpy's least squares. Those that
 * cannot must return a reason and zero coefficients, and the regression over a whole table then
 * marks itself invalid and explains why in a text.
 */
#include "stats/shape/regressions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/text/format_settings.h"
#include "stats/shape/shape_fixture.h"

namespace {

TEST(Regressions, PolynomialsEqualNumpyLeastSquares)
{
  const auto ref = LoadReference("shape_regression");
  const T1DRealVector& x = ref.at("x")[0];
  const T1DRealVector& y = ref.at("y")[0];
  for (int32_t kind = 1; kind <= 3; ++kind) {
    const TPolynomialFit fit = FitPolynomial(x, y, kind);
    EXPECT_EQ(fit.problem, TFitProblem::None);
    for (size_t k = 0; k < 4; ++k) {
      const double expected = ref.at("fits")[static_cast<size_t>(kind - 1)][k];
      // The tolerance is relative for coefficients above 1 and absolute below, where a relative
      // one would demand too much of values near 0.
      EXPECT_NEAR(fit.c[k], expected, 1e-10 * std::max(1.0, std::abs(expected)))
          << "kind " << kind << " c" << k;
    }
  }
}

TEST(Regressions, LinesOfEveryPCEqualNumpy)
{
  const auto ref = LoadReference("shape_table");
  TSpecimenTable table = SpecimenTableOf(ref);
  TLinearRegressions lines;
  CalcLinearRegressions(table, lines);
  ASSERT_TRUE(lines.LinearRegressionsValid);
  ASSERT_EQ(lines.LinearRegressions.size(), 4u);
  for (size_t q = 0; q < 4; ++q)
    for (size_t k = 0; k < 2; ++k)
      EXPECT_NEAR(lines.LinearRegressions[q][k], ref.at("lines")[q][k], 1e-10);
  EXPECT_NEAR(lines.XMean, ref.at("xstats")[0][0], 1e-12);
  EXPECT_NEAR(lines.XStdDev, ref.at("xstats")[0][1], 1e-12);
}

TEST(Regressions, MemoWritesEachGroupsEquations)
{
  // y = 2 + 3x over x = 1, 2, 3 on PC 1; PC 2 and PC 3 constant 5.
  TSpecimenTable table;
  for (int i = 1; i <= 3; ++i) {
    // The scores start at column 2, after two size columns. PC 1 gets 5, 8 and 11, which lie
    // exactly on the line.
    table.PCScoresData.push_back({1, 0, 2.0 + 3.0 * i, 5, 5});
    table.GroupsData.push_back(4);
    table.XData.push_back(static_cast<float>(i));
  }
  TRegressionKinds kinds{};
  kinds[4] = 1;
  // A group with a kind but no specimens still gets its heading and a message; groups of kind 0 do
  // not appear in the memo.
  kinds[7] = 1;  // no specimens
  TGroupRegressions out;
  CalcRegressions(table, kinds, TPlotAxes{}, FileFormatSettings, out);
  const std::vector<std::string> expected = {
      "Group 4:", "PC 1 = 3 X  +  2", "PC 2 = 0 X  +  5", "PC 3 = 0 X  +  5",
      "Group 7:", "There are no specimens in this group"};
  EXPECT_EQ(out.MemoRegress, expected);
  // The indices are group, component and power of X, so this is the slope of PC 1.
  EXPECT_EQ(out.RegressionCoefs[4][0][1], 3.0);
}

TEST(Regressions, UndeterminedFitsAreRefusedWithoutNaN)
{
  struct Case {
    T1DRealVector x;
    int32_t kind;
    TFitProblem problem;
  };
  // A polynomial of degree k needs k + 1 specimens and k + 1 different X values. The last case has
  // four specimens but just two X values, too few for a parabola. An empty input has its own
  // reason.
  const Case cases[] = {
      {{}, 1, TFitProblem::NoSpecimens},
      {{1.0, 2.0}, 2, TFitProblem::TooFewSpecimens},
      {{1.0, 2.0, 3.0}, 3, TFitProblem::TooFewSpecimens},
      {{4.0, 4.0, 4.0}, 1, TFitProblem::TooFewXValues},
      {{0.0, 0.0, 0.0, 0.0}, 3, TFitProblem::TooFewXValues},
      {{1.0, 1.0, 2.0, 2.0}, 2, TFitProblem::TooFewXValues},
  };
  for (const Case& c : cases) {
    const T1DRealVector y(c.x.size(), 1.0);
    const TPolynomialFit fit = FitPolynomial(c.x, y, c.kind);
    EXPECT_EQ(fit.problem, c.problem) << c.x.size() << " points, kind " << c.kind;
    for (double v : fit.c) EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(FitProblemText(c.problem).empty());
  }

  TSpecimenTable table;
  table.PCScoresData = {{1, 0, 1, 2}, {1, 0, 3, 4}};
  table.XData = {2.0f, 2.0f};
  TLinearRegressions lines;
  CalcLinearRegressions(table, lines);
  EXPECT_FALSE(lines.LinearRegressionsValid);
  EXPECT_EQ(lines.problem, "All X values are equal: there is no regression on X");
  // XData keeps its two equal values, but one score row is left. The missing specimen is reported
  // rather than the equal X values.
  table.PCScoresData.pop_back();
  CalcLinearRegressions(table, lines);
  EXPECT_FALSE(lines.LinearRegressionsValid);
  EXPECT_EQ(lines.problem, "At least two specimens are needed for a regression on X");
}

}  // namespace
