/*
 * Checks the bending-energy analysis against stored numpy results in 2D and 3D, and its refusal of
 * a degenerate consensus. The warps are computed from a table already aligned by the Procrustes
 * fit, since they are built on the consensus that fit leaves in it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "stats/pca/bending_warps.h"
#include "stats/procrustes/generalized_procrustes.h"
#include "stats/stats_reference.h"

// The inverse spline matrix, the bending eigenvalues, the principal warps and the
// partial warp scores equal a numpy thin-plate-spline computation on the consensus.
TEST(BendingWarps, MatchNumpyThinPlateSpline)
{
  for (const auto& [name, dims] : {std::pair{"gpa_2d", 2}, std::pair{"gpa_3d", 3}}) {
    SCOPED_TRACE(name);
    auto ref = LoadReference(name);
    TDatasetTable t = TableOf(ref["configs"], dims);
    GeneralizedProcrustes(t, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
    TBendingWarps w;
    ComputeBendingWarps(t, true, w);
    ASSERT_TRUE(w.Valid());
    const size_t n = static_cast<size_t>(t.PointCount), d = static_cast<size_t>(dims);
    const auto& inverse = ref["inverse"];
    for (size_t i = 0; i < inverse.size(); ++i)
      for (size_t j = 0; j < inverse.size(); ++j)
        EXPECT_NEAR(w.InverseSplineMatrix[i][j], inverse[i][j], 1e-9 * std::fabs(inverse[0][0]) + 1e-9);
    const auto& values = ref["bending_values"][0];
    // Affine changes do not bend, so d + 1 of the n eigenvalues are zero and their vectors are
    // arbitrary within that null space. Only the others are compared as warps and scores: 5 points
    // in 2D keep 5 - 2 - 1 = 2.
    const size_t kept = n - d - 1;
    for (size_t k = 0; k < n; ++k)
      EXPECT_NEAR(w.BendingEigenvalues[k], values[k], 1e-9 * std::fabs(values[0]));
    for (size_t k = 0; k < kept; ++k)
      for (size_t i = 0; i < n; ++i) EXPECT_NEAR(w.PrincipalWarps[i][k], ref["warps"][i][k], 1e-9);
    for (size_t c = 0; c < d; ++c) {
      const auto& scores = ref["partial_" + std::to_string(c)];
      for (size_t r = 0; r < scores.size(); ++r)
        for (size_t k = 0; k < kept; ++k)
          EXPECT_NEAR(w.PartialWarpScores[c][r][k], scores[r][k], 1e-10);
    }
  }
}

TEST(BendingWarps, CoincidentConsensusPointsGiveNoResult)
{
  // Points 2 and 3 are both (1, 0), which gives the spline matrix two equal rows, so it has no
  // inverse. No fit is run; the next line fills the consensus, row 0, by hand.
  TDatasetTable t = TableOf({{0, 0, 1, 0, 1, 0, 0, 1}, {0, 0, 1, 0, 1, 0, 0, 1}}, 2);
  t.rows[0] = t.rows[1];
  TBendingWarps w;
  ComputeBendingWarps(t, true, w);
  EXPECT_FALSE(w.Valid());
  EXPECT_TRUE(w.PartialWarpScores.empty());
}
