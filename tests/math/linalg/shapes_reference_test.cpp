// Procrustes fits, shape distances and bending energies checked against R's shapes
// package on its bundled landmark sets (tests/tools/math_shapes_reference.R).

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "linalg_fixture.h"
#include "math/linalg/procrustes.h"
#include "math/linalg/thin_plate_spline.h"

namespace {

constexpr const char* kFile = "shapes_reference.txt";

struct LandmarkSet {
  const char* name;
  size_t landmarks;
  size_t specimens;
};
const LandmarkSet kSets[] = {{"gorf", 8, 30}, {"digit3", 13, 30}, {"macaques", 7, 18}};

T2DRealArray Block(const LandmarkSet& set, const char* what)
{
  return LinalgFixture(std::string(set.name) + "_" + what, kFile);
}

// Specimen i of the specimens stacked row-wise in a block.
T2DRealArray Specimen(const T2DRealArray& stacked, const LandmarkSet& set, size_t i)
{
  return T2DRealArray(stacked.begin() + long(i * set.landmarks),
                      stacked.begin() + long((i + 1) * set.landmarks));
}

double Inner(const T2DRealArray& a, const T2DRealArray& b)
{
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < a[i].size(); ++j) s += a[i][j] * b[i][j];
  return s;
}

// X centred and scaled to unit centroid size.
T2DRealArray Preshape(T2DRealArray x)
{
  T1DRealVector c(x[0].size(), 0.0);
  for (const auto& row : x)
    for (size_t j = 0; j < row.size(); ++j) c[j] += row[j] / double(x.size());
  for (auto& row : x)
    for (size_t j = 0; j < row.size(); ++j) row[j] -= c[j];
  const double size = std::sqrt(Inner(x, x));
  for (auto& row : x)
    for (double& v : row) v /= size;
  return x;
}

// R's procGPA is full Procrustes: every specimen is scaled by cos(rho) onto the mean,
// and the mean is the average of those fits, so it is proportional to
// sum cos(rho_i) * (unit-size fit of specimen i). ProcrustesFit is the partial fit
// (both at unit size); the rotation it finds is the full fit's, so R's rotated
// specimens and mean, brought to unit size, are what repeated fits onto the mean give.
TEST(ShapesReference, GeneralizedProcrustesSolutionIsAFixedPointOfOurFits)
{
  for (const LandmarkSet& set : kSets) {
    SCOPED_TRACE(set.name);
    const T2DRealArray raw = Block(set, "raw"), rotated = Block(set, "rotated");
    const T2DRealArray mean = Preshape(Block(set, "mean"));
    const T1DRealVector rho = LinalgFixtureRow(std::string(set.name) + "_rho", kFile);
    ASSERT_EQ(rho.size(), set.specimens);
    T2DRealArray weighted(mean.size(), T1DRealVector(mean[0].size(), 0.0));
    for (size_t i = 0; i < set.specimens; ++i) {
      SCOPED_TRACE(i);
      T2DRealArray a = mean, b = Specimen(raw, set, i), r;
      double sizeA = 0, sizeB = 0;
      ProcrustesFit(a, b, r, sizeA, sizeB, 0);
      ExpectMatrixNear(a, mean, 1e-14);
      ExpectMatrixNear(b, Preshape(Specimen(rotated, set, i)), 1e-9);
      const double cosRho = Inner(a, b);
      EXPECT_NEAR(std::acos(std::min(1.0, cosRho)), rho[i], 1e-9);
      for (size_t p = 0; p < b.size(); ++p)
        for (size_t j = 0; j < b[p].size(); ++j) weighted[p][j] += cosRho * b[p][j];
    }
    ExpectMatrixNear(Preshape(weighted), mean, 1e-9);
  }
}

// Distances of specimen 1 from every other. R's riemdist is the angle rho between the
// unit-size configurations at their best rotation (reflections not allowed); the
// partial distance sqrt(2 - 2 cos rho) is the residual norm of the unit-size fit and
// the full distance is sin rho.
TEST(ShapesReference, ProcrustesDistancesMatchRiemannianPartialAndFull)
{
  for (const LandmarkSet& set : kSets) {
    SCOPED_TRACE(set.name);
    const T2DRealArray raw = Block(set, "raw"), distances = Block(set, "pair_dist");
    ASSERT_EQ(distances.size(), set.specimens - 1);
    for (size_t i = 1; i < set.specimens; ++i) {
      SCOPED_TRACE(i);
      T2DRealArray a = Specimen(raw, set, 0), b = Specimen(raw, set, i), r;
      double sizeA = 0, sizeB = 0;
      ProcrustesFit(a, b, r, sizeA, sizeB, 0);
      T2DRealArray residual = b;
      for (size_t p = 0; p < b.size(); ++p)
        for (size_t j = 0; j < b[p].size(); ++j) residual[p][j] -= a[p][j];
      const double rho = std::acos(std::min(1.0, Inner(a, b)));
      EXPECT_NEAR(rho, distances[i - 1][0], 1e-10);
      EXPECT_NEAR(std::sqrt(Inner(residual, residual)), distances[i - 1][1], 1e-10);
      EXPECT_NEAR(std::sin(rho), distances[i - 1][2], 1e-10);
    }
  }
}

// shapes takes the 2D kernel as r^2 ln r^2 (ours: r^2 ln r) and the 3D one as -r (ours:
// r), and its energy is 16 pi (2D) or 8 pi (3D) times the quadratic form: both come
// to 8 pi times our energy.
TEST(ShapesReference, BendingEnergyIsThePackagesOverEightPi)
{
  for (const LandmarkSet& set : kSets) {
    SCOPED_TRACE(set.name);
    const T2DRealArray raw = Block(set, "raw");
    const T1DRealVector energies = LinalgFixtureRow(std::string(set.name) + "_bending", kFile);
    ASSERT_EQ(energies.size(), set.specimens - 1);
    const T2DRealArray source = Specimen(raw, set, 0);
    T2DRealArray W, B;
    ASSERT_EQ(TPSBuildMatrix(int32_t(source[0].size()), source, {}, W, B), 0);
    for (size_t i = 1; i < set.specimens; ++i) {
      const double expected = energies[i - 1] / (8 * M_PI);
      EXPECT_NEAR(TPSBendingEnergy(Specimen(raw, set, i), B), expected, 1e-9 * expected) << i;
    }
  }
}

}  // namespace
