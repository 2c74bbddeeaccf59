/*
 * Checks the principal components of Procrustes-aligned datasets against numpy, then how form
 * space differs from shape space. Each comparison aligns the table first, because the analysis
 * reads the consensus in row 0 and the datasets from row 1 on.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "stats/pca/shape_pca.h"
#include "stats/procrustes/generalized_procrustes.h"
#include "stats/stats_reference.h"

// Variances, loadings and scores equal numpy's SVD of the tangent coordinates (loading
// signs normalised alike) on every component with variance; the distances are the
// square roots of the squared coordinate differences to the consensus.
TEST(ShapePCA, MatchesNumpySvdOfTheTangentCoordinates)
{
  for (const auto& [name, dims] : {std::pair{"gpa_2d", 2}, std::pair{"gpa_3d", 3}}) {
    SCOPED_TRACE(name);
    auto ref = LoadReference(name);
    TDatasetTable t = TableOf(ref["configs"], dims);
    GeneralizedProcrustes(t, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
    TShapePCA pca;
    ASSERT_TRUE(ComputeShapePCA(t, TShapeSpace::Shape, pca));
    const size_t N = ref["scores"].size(), m = static_cast<size_t>(t.Width());
    EXPECT_EQ(pca.PCCount, static_cast<int32_t>(std::min(N, m)));
    const auto& variances = ref["variances"][0];
    double total = 0, sumSq = 0;
    for (double v : variances) total += v;
    for (size_t k = 0; k < variances.size(); ++k) {
      EXPECT_NEAR(pca.VarianceTable[k][vcVariance], variances[k], 1e-12 * variances[0]);
      EXPECT_NEAR(pca.VarianceTable[k][vcPercent], variances[k] / total * 100, 1e-9);
      // A component with practically no variance has no defined direction, so its loadings and
      // scores could differ from numpy's without being wrong. Its variance and percentage are
      // still compared above.
      if (variances[k] < 1e-9 * variances[0]) continue;
      for (size_t i = 0; i < N; ++i) EXPECT_NEAR(pca.scores[i][k], ref["scores"][i][k], 1e-10);
      for (size_t j = 0; j < m; ++j) EXPECT_NEAR(pca.loadings[j][k], ref["loadings"][j][k], 1e-8);
    }
    for (size_t i = 0; i < N; ++i)
      for (size_t j = 0; j < m; ++j) sumSq += std::pow(ref["tangent"][i][j] - t.Coord(0, j), 2);
    EXPECT_NEAR(pca.SumSqProcDistances, sumSq, 1e-12);
  }
}

// In form space ln(centroid size) is variable 0, and its spread enters the distances.
TEST(ShapePCA, FormSpaceLeadsWithTheLogOfSize)
{
  auto ref = LoadReference("gpa_2d");
  TDatasetTable t = TableOf(ref["configs"], 2);
  GeneralizedProcrustes(t, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
  // Both analyses read the same aligned table, so any difference between them comes from the added
  // size variable alone.
  TShapePCA shape, form;
  ComputeShapePCA(t, TShapeSpace::Shape, shape);
  ComputeShapePCA(t, TShapeSpace::Form, form);
  EXPECT_EQ(form.Variables(), t.Width() + 1);
  double lnMean = 0, extra = 0;
  for (size_t r = 1; r <= static_cast<size_t>(t.Count()); ++r) lnMean += t.rows[r][0];
  lnMean /= t.Count();
  EXPECT_NEAR(form.MeanLnCentroidSize, lnMean, 1e-12);
  // The distances are measured from the consensus's own value in row 0, not from the mean of the
  // datasets, which is why this sum does not use lnMean.
  for (size_t r = 1; r <= static_cast<size_t>(t.Count()); ++r)
    extra += std::pow(t.rows[r][0] - t.rows[0][0], 2);
  EXPECT_NEAR(form.SumSqProcDistances, shape.SumSqProcDistances + extra, 1e-10);
  // The total variance grows by the sample variance of ln(size).
  double shapeTotal = 0, formTotal = 0, lnVar = 0;
  for (const auto& row : shape.VarianceTable) shapeTotal += row[vcVariance];
  for (const auto& row : form.VarianceTable) formTotal += row[vcVariance];
  // The component variances sum to the trace of the covariance matrix, so a new variable adds just
  // its own variance, however it correlates with the coordinates. Log sizes 1, 2 and 3 have mean 2
  // and squared deviations summing to 2, which adds 2 / (3 - 1) = 1.
  for (size_t r = 1; r <= static_cast<size_t>(t.Count()); ++r) lnVar += std::pow(t.rows[r][0] - lnMean, 2);
  EXPECT_NEAR(formTotal, shapeTotal + lnVar / (t.Count() - 1), 1e-10);
}

// A sample variance divides by the count less one, which is 0 for a single dataset, so the call
// throws instead of returning a result.
TEST(ShapePCA, RefusesOneDataset)
{
  TDatasetTable t = TableOf({{0, 0, 1, 0, 0, 1}}, 2);
  TShapePCA pca;
  EXPECT_THROW(ComputeShapePCA(t, TShapeSpace::Shape, pca), std::invalid_argument);
}
