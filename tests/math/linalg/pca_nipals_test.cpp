/*
 * Runs the iterative principal component routine on fixture data and on small made-up matrices.
 * The caller sizes the score and loading matrices beforehand, and an empty loadings matrix means
 * they are not wanted. Two optional callbacks steer a run: one is asked whether to continue, the
 * other receives progress from 0 to 100.
 */
#include "math/linalg/pca_nipals.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "linalg_fixture.h"

TEST(PCANipals, MatchesNumpyComponentsUpToSign)
{
  const T2DRealArray x = LinalgFixture("pca_x");
  const T2DRealArray expScores = LinalgFixture("pca_scores");
  const T2DRealArray expLoadings = LinalgFixture("pca_loadings");
  const size_t n = x.size(), p = x[0].size();
  T2DRealArray scores(n, T1DRealVector(p, 0.0)), loadings(p, T1DRealVector(p, 0.0));
  std::vector<int> positions;
  PCANipals(0, x, scores, loadings, {}, [&](int pos) { positions.push_back(pos); });
  for (size_t j = 0; j < p; ++j) {
    // A component is determined up to its sign. The sign is taken from the first score and applied
    // to scores and loadings alike, since flipping just one of them would change their product.
    const double sign = (scores[0][j] < 0) == (expScores[0][j] < 0) ? 1.0 : -1.0;
    for (size_t i = 0; i < n; ++i) EXPECT_NEAR(sign * scores[i][j], expScores[i][j], 1e-7) << j;
    for (size_t i = 0; i < p; ++i) EXPECT_NEAR(sign * loadings[i][j], expLoadings[i][j], 1e-7) << j;
  }
  // One call at the start, then one per component: four components step by 100/3, giving 0, 33, 67
  // and 100.
  EXPECT_EQ(positions, (std::vector<int>{0, 0, 33, 67, 100}));
}

// Nine components step the bar by eighths of 100: the halves round to even.
TEST(PCANipals, ProgressPositionsRoundHalvesToEven)
{
  T2DRealArray x(12, T1DRealVector(9, 0.0));
  for (size_t i = 0; i < x.size(); ++i)
    for (size_t j = 0; j < 9; ++j) x[i][j] = std::sin(double(7 * i + 3 * j * j + 1));
  T2DRealArray scores(12, T1DRealVector(9, 0.0)), none;
  std::vector<int> positions;
  PCANipals(0, x, scores, none, {}, [&](int pos) { positions.push_back(pos); });
  // 12.5 goes to 12 but 37.5 to 38, and 62.5 to 62 but 87.5 to 88. Rounding halves up would give
  // 13 and 63.
  EXPECT_EQ(positions, (std::vector<int>{0, 0, 12, 25, 38, 50, 62, 75, 88, 100}));
}

TEST(PCANipals, SkipLimitsComponentsAndLeavesInputUnchanged)
{
  const T2DRealArray x = LinalgFixture("pca_x");
  const T2DRealArray copy = x;
  T2DRealArray scores(x.size(), T1DRealVector(1, 0.0)), none;
  // Skipping 3 of the 4 components leaves one, so a single score column is enough.
  PCANipals(3, x, scores, none);
  EXPECT_EQ(x, copy);
  const T2DRealArray exp = LinalgFixture("pca_scores");
  EXPECT_NEAR(std::fabs(scores[0][0]), std::fabs(exp[0][0]), 1e-7);
}

TEST(PCANipals, ConstantColumnsGiveZeros)
{
  const T2DRealArray x{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
  // Filled with 9 so that the zeros must have been written. Centring a constant column leaves
  // nothing to extract, and dividing by its zero length would give NaN.
  T2DRealArray scores(3, T1DRealVector(3, 9.0)), loadings(3, T1DRealVector(3, 9.0));
  PCANipals(0, x, scores, loadings);
  for (const auto& row : scores)
    for (double v : row) EXPECT_EQ(v, 0.0);
  for (const auto& row : loadings)
    for (double v : row) EXPECT_EQ(v, 0.0);
}

TEST(PCANipals, StopsWhenTheContinueFlagIsCleared)
{
  const T2DRealArray x = LinalgFixture("pca_x");
  T2DRealArray scores(x.size(), T1DRealVector(4, 5.0)), loadings(4, T1DRealVector(4, 5.0));
  PCANipals(0, x, scores, loadings, [] { return false; });
  EXPECT_EQ(scores[0][0], 5.0);
  EXPECT_EQ(loadings[3][3], 5.0);

  int calls = 0;  // cleared after the first component: later columns keep their values
  // The first call returns true and the second false, so column 0 is computed and column 1 still
  // holds the 5 it was filled with.
  PCANipals(0, x, scores, loadings, [&] { return ++calls < 2; });
  EXPECT_NE(scores[0][0], 5.0);
  EXPECT_EQ(scores[0][1], 5.0);
}

TEST(PCANipals, TooSmallOutputsThrow)
{
  const T2DRealArray x{{1, 2}, {3, 5}, {4, 4}};
  T2DRealArray scores(3, T1DRealVector(1)), loadings;
  // Two components need two score columns and there is one. The empty loadings are allowed and are
  // not the cause.
  EXPECT_THROW(PCANipals(0, x, scores, loadings), std::out_of_range);
}
