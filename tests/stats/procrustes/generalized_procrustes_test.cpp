#include "stats/procrustes/generalized_procrustes.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "stats/stats_reference.h"

namespace {

double SquaredDistance(const TDatasetTable& t, size_t r)
{
  double sum = 0;
  for (int32_t j = 0; j < t.Width(); ++j) sum += std::pow(t.Coord(r, j) - t.Coord(0, j), 2);
  return sum;
}

double ScaledDisparity(const TDatasetTable& t, size_t r)
{
  const double cosRho = 1 - SquaredDistance(t, r) / 2;
  return 1 - cosRho * cosRho;
}

// A table of specimens: a first line with the numbers of specimens, landmarks and
// dimensions, then one specimen a line, its landmarks' coordinates in order.
TDatasetTable SpecimenFile(const std::string& name)
{
  std::ifstream in(std::filesystem::path(MORVANE_TEST_DATA) / "stats" / name);
  size_t specimens = 0, landmarks = 0;
  int32_t dims = 0;
  in >> specimens >> landmarks >> dims;
  T2DRealArray configs(specimens, T1DRealVector(landmarks * static_cast<size_t>(dims)));
  for (auto& config : configs)
    for (double& v : config) {
      std::string text;
      in >> text;
      v = std::stod(text);
    }
  EXPECT_TRUE(in) << name;
  return TableOf(configs, dims);
}

double CentroidSize(const TDatasetTable& t, size_t r)
{
  double sum = 0;
  for (int32_t j = 0; j < t.Width(); ++j) sum += t.Coord(r, j) * t.Coord(r, j);
  return std::sqrt(sum);
}

}  // namespace

// The consensus equals a numpy GPA's, each dataset's distance to it agrees with scipy's
// ordinary Procrustes disparity (which scales the fit: 1 - cos^2(rho), where the
// unit-size chord is D^2 = 2 - 2 cos(rho)), and the orthogonal projection gives numpy's
// tangent coordinates.
TEST(GeneralizedProcrustes, MatchesNumpyAndScipyIn2DAnd3D)
{
  for (const auto& [name, dims] : {std::pair{"gpa_2d", 2}, std::pair{"gpa_3d", 3}}) {
    SCOPED_TRACE(name);
    auto ref = LoadReference(name);
    TDatasetTable t = TableOf(ref["configs"], dims);
    const TProcrustesResult r =
        GeneralizedProcrustes(t, TProcrustesKind::Partial, TTangentProjection::None);
    EXPECT_GT(r.iterations, 1);
    EXPECT_LT(r.iterations, kProcrustesMaxIterations);
    EXPECT_LT(r.change, kProcrustesTolerance);
    for (int32_t j = 0; j < t.Width(); ++j) EXPECT_NEAR(t.Coord(0, j), ref["consensus"][0][j], 1e-10);
    for (size_t i = 0; i < ref["disparity"][0].size(); ++i)
      EXPECT_NEAR(ScaledDisparity(t, i + 1), ref["disparity"][0][i], 1e-10);

    TDatasetTable projected = TableOf(ref["configs"], dims);
    GeneralizedProcrustes(projected, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
    for (size_t i = 0; i < ref["tangent"].size(); ++i)
      for (int32_t j = 0; j < t.Width(); ++j)
        EXPECT_NEAR(projected.Coord(i + 1, j), ref["tangent"][i][j], 1e-10);
  }
}

// The size columns keep the configuration as read: ln(S) and S of the raw coordinates.
TEST(GeneralizedProcrustes, KeepsTheSizesAsRead)
{
  TDatasetTable t = TableOf({{0, 0, 3, 0, 0, 4}, {1, 1, 7, 1, 1, 9}, {0, 0, 2, 0, 0, 2}}, 2);
  GeneralizedProcrustes(t, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
  // Triangle (0,0), (3,0), (0,4): centroid (1, 4/3); squared distances 1 + 16/9,
  // 4 + 16/9, 1 + 64/9 sum to 50/3.
  const double s1 = std::sqrt(50.0 / 3);
  EXPECT_NEAR(t.rows[1][t.SizeColumn()], s1, 1e-12);
  EXPECT_NEAR(t.rows[1][0], std::log(s1), 1e-12);
  EXPECT_NEAR(t.rows[2][t.SizeColumn()], 2 * s1, 1e-12);
  // (0,0), (2,0), (0,2): centroid (2/3, 2/3), squared distances sum to 16/3.
  EXPECT_NEAR(t.rows[3][t.SizeColumn()], std::sqrt(16.0 / 3), 1e-12);
  EXPECT_NEAR(t.rows[0][t.SizeColumn()], (3 * s1 + std::sqrt(16.0 / 3)) / 3, 1e-12);
}

// With "Full" each dataset ends at size cos(rho), rho the angle between its unit-size
// fit and the consensus (chord D = 2 sin(rho/2)); the stereographic projection divides
// each unit-size fit by cos(rho) = 1 - D^2/2.
TEST(GeneralizedProcrustes, FullScalingAndStereographicProjection)
{
  auto ref = LoadReference("gpa_2d");
  TDatasetTable full = TableOf(ref["configs"], 2);
  GeneralizedProcrustes(full, TProcrustesKind::Full, TTangentProjection::None);
  for (size_t r = 1; r <= static_cast<size_t>(full.Count()); ++r) {
    const double size = CentroidSize(full, r);
    double chord = 0;
    for (int32_t j = 0; j < full.Width(); ++j)
      chord += std::pow(full.Coord(r, j) / size - full.Coord(0, j), 2);
    EXPECT_NEAR(size, 1 - chord / 2, 1e-7);
    EXPECT_LT(size, 1);
  }
  TDatasetTable plain = TableOf(ref["configs"], 2);
  GeneralizedProcrustes(plain, TProcrustesKind::Partial, TTangentProjection::None);
  TDatasetTable stereo = TableOf(ref["configs"], 2);
  GeneralizedProcrustes(stereo, TProcrustesKind::Partial, TTangentProjection::Stereographic);
  for (size_t r = 1; r <= static_cast<size_t>(plain.Count()); ++r)
    EXPECT_NEAR(CentroidSize(stereo, r), 1 / (1 - SquaredDistance(plain, r) / 2), 1e-12);
}

TEST(GeneralizedProcrustes, RefusesBatchesItCannotSuperimpose)
{
  TDatasetTable one = TableOf({{0, 0, 1, 0, 0, 1}}, 2);
  EXPECT_THROW(GeneralizedProcrustes(one, TProcrustesKind::Partial, TTangentProjection::None),
               EProcrustesInput);
  TDatasetTable point = TableOf({{0, 0, 1, 0, 0, 1}, {2, 2, 2, 2, 2, 2}}, 2);
  EXPECT_THROW(GeneralizedProcrustes(point, TProcrustesKind::Partial, TTangentProjection::None),
               EProcrustesInput);
}

// Scaling one specimen by 1e160 changes nothing but its size: the consensus, the tangent
// coordinates and the other sizes equal those of the batch with the specimen as it was,
// and its size is 1e160 times its size then (its sum of squares once overflowed, giving an
// infinite size and a specimen of zeros).
TEST(GeneralizedProcrustes, AHugeSpecimenIsSuperimposedLikeItsUnscaledSelf)
{
  TDatasetTable huge = SpecimenFile("overflow_specimen_x1e160.txt");
  TDatasetTable plain = huge;
  for (int32_t j = 0; j < plain.Width(); ++j) plain.rows[1][static_cast<size_t>(j) + 1] /= 1e160;
  GeneralizedProcrustes(huge, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
  GeneralizedProcrustes(plain, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
  EXPECT_NEAR(huge.rows[1][huge.SizeColumn()] / plain.rows[1][plain.SizeColumn()], 1e160, 1e148);
  EXPECT_NEAR(huge.rows[1][0] - plain.rows[1][0], 160 * std::log(10.0), 1e-9);
  for (size_t r = 0; r < huge.rows.size(); ++r)
    for (int32_t j = 0; j < huge.Width(); ++j)
      EXPECT_NEAR(huge.Coord(r, j), plain.Coord(r, j), 1e-12) << r << " " << j;
  for (size_t r = 2; r < huge.rows.size(); ++r)
    EXPECT_EQ(huge.rows[r][huge.SizeColumn()], plain.rows[r][plain.SizeColumn()]);
}

// A NaN or infinite coordinate is refused naming its dataset and point, not as a
// configuration whose points coincide.
TEST(GeneralizedProcrustes, ANonFiniteCoordinateIsRefusedWithItsDatasetAndPoint)
{
  const auto reason = [](TDatasetTable t) {
    try {
      GeneralizedProcrustes(t, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
    } catch (const EProcrustesInput& e) {
      return std::string(e.what());
    }
    return std::string("superimposed");
  };
  TDatasetTable file = SpecimenFile("nan_coordinate.txt");
  EXPECT_EQ(reason(file),
            "Dataset 3 (\"Specimen 3\"), point 2: a coordinate is not a finite number.");
  TDatasetTable infinite = TableOf({{0, 0, 1, 0, 0, 1}, {0, 0, 1, 0, 0, -INFINITY}}, 2);
  infinite.labels[2].clear();
  EXPECT_EQ(reason(infinite), "Dataset 2, point 3: a coordinate is not a finite number.");
  TDatasetTable point = TableOf({{0, 0, 1, 0, 0, 1}, {2, 2, 2, 2, 2, 2}}, 2);
  EXPECT_EQ(reason(point), "Dataset 2 (\"Specimen 2\") has all its points at one place.");
}
