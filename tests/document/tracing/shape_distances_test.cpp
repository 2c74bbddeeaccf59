/*
 * Tests the two measures between a dataset and a reference, CalculateBendingEnergy and
 * CalculateProcrustesDistance. Helpers turn plain rows of coordinates into a template and datasets
 * of it. A table of small configurations then checks return codes and values, and two further
 * tests compare with numbers from independent programs, read from data files. The reference may be
 * a template or a dataset, so several tests run with both.
 */
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "math/linalg/linalg_fixture.h"

namespace {

constexpr double kInvalid = std::numeric_limits<double>::quiet_NaN();
// Can serve as a marker because neither measure is negative.
constexpr double kPositive = -1;  // expected: some distance above 0
// Not 0, so that a failing call which cleared its output would be noticed.
constexpr double kUntouched = 123;  // out value before a call that must fail

// Sets a point from a row of 2 or 3 values; a row starting with NaN leaves it invalid.
void Place(TXRPoint& p, const T1DRealVector& row)
{
  // Only x is examined; a NaN in y or z alone would be stored as a coordinate.
  if (std::isnan(row[0])) {
    p.SetValid(false);
    return;
  }
  p.SetXYZ(row[0], row[1], row.size() > 2 ? row[2] : 0);
}

// A template with one landmark per row, placed there by default.
std::unique_ptr<TXRayType> MakeTemplate(const T2DRealArray& defaults, const std::string& name)
{
  auto t = std::make_unique<TXRayType>();
  t->name = name;
  for (size_t i = 0; i < defaults.size(); ++i) {
    t->AddElement("L" + std::to_string(i), xrDigPoint);
    t->DigPointAt(i)->is3D = defaults[i].size() > 2;
    Place(*t->DigPointAt(i), defaults[i]);
  }
  // Comes after the elements are added and placed, since it works from them.
  t->RebuildWorkingCopies();
  return t;
}

// The dataset keeps a plain pointer to t, so the template has to outlive it. InitializeType needs
// that pointer set and creates the points which the rows then fill, so rows may not outnumber the
// template's landmarks.
std::unique_ptr<TXRay> MakeDataset(TXRayType& t, const T2DRealArray& rows)
{
  auto d = std::make_unique<TXRay>();
  d->xRType = &t;
  d->InitializeType();
  for (size_t i = 0; i < rows.size(); ++i) Place(*d->Points[i], rows[i]);
  return d;
}

T1DIntegerArray AllOf(const T2DRealArray& rows)
{
  T1DIntegerArray all;
  for (size_t i = 0; i < rows.size(); ++i) all.push_back(static_cast<int32_t>(i));
  return all;
}

// Each row mapped to s * (a b; c d) * row + (tx, ty), 2D.
T2DRealArray Mapped(const T2DRealArray& rows, double a, double b, double c, double d, double tx,
                    double ty)
{
  // A scale is already multiplied into the four factors by the caller. With (1.3, 0.4, -0.2, 0.9)
  // and the shift (1, 2), the row (10, 1) becomes (13 + 0.4 + 1, -2 + 0.9 + 2) = (14.4, 0.9).
  T2DRealArray out;
  for (const auto& r : rows) out.push_back({a * r[0] + b * r[1] + tx, c * r[0] + d * r[1] + ty});
  return out;
}

// An asymmetric pentagon with an inner point.
const T2DRealArray kShape = {{0, 0}, {10, 1}, {12, 9}, {3, 11}, {6, 5}};

// kShape with its fourth landmark pulled out of place: not an affine image.
T2DRealArray Bent()
{
  T2DRealArray b = kShape;
  b[3] = {5, 14};
  return b;
}

// One configuration with what both measures must return and deliver. A value of kPositive asks for
// any distance above 1e-3, and kUntouched states that the call fails without writing its output.
struct TDistanceCase {
  const char* what;
  T2DRealArray reference, dataset;
  T1DIntegerArray landmarks;
  int32_t energyResult;
  double energy;
  int32_t distanceResult;
  double distance;
  bool otherTemplate = false;
};

TEST(ShapeDistances, CasesOfTheConfigurations)
{
  const double c = std::cos(0.8), s = std::sin(0.8);
  // Bent differs from kShape in the fourth landmark alone. Once that landmark is invalid on either
  // side, the remaining four pairs are identical and both measures must be 0.
  T2DRealArray refWithoutFourth = kShape;
  refWithoutFourth[3] = {kInvalid, kInvalid};
  T2DRealArray dataWithoutFourth = Bent();
  dataWithoutFourth[3] = {kInvalid, kInvalid};
  // Two equal landmarks make the spline system unsolvable, hence -2 for the energy, while the
  // Procrustes fit still works as long as the whole configuration has some size.
  T2DRealArray twoCoincide = kShape;
  twoCoincide[1] = twoCoincide[0];
  const T2DRealArray allAtOnePlace(5, T1DRealVector{4, 4});
  const T2DRealArray shape3D = {{0, 0, 0}, {10, 0, 1}, {0, 12, -1}, {1, 2, 9}, {8, 9, 7}};
  T2DRealArray shape3DAffine;
  for (const auto& r : shape3D) shape3DAffine.push_back({r[0] + r[2], 2 * r[1], r[2] - 3 + r[0]});

  // Bending energy ignores every affine change, so shear and mirroring give 0 there. The
  // Procrustes distance ignores only shift, turn and scale, so the same cases are positive for it.
  // Three pairs can be matched exactly by an affine map, which is why the bent shape has no energy
  // on landmarks 1, 3 and 4. Fewer than three valid pairs fail with -1 in both.
  const TDistanceCase cases[] = {
      {"identical", kShape, kShape, AllOf(kShape), 0, 0, 0, 0},
      {"similar: turned, scaled, moved", kShape,
       Mapped(kShape, 3 * c, -3 * s, 3 * s, 3 * c, 50, -7), AllOf(kShape), 0, 0, 0, 0},
      {"sheared (affine)", kShape, Mapped(kShape, 1.3, 0.4, -0.2, 0.9, 1, 2), AllOf(kShape), 0, 0,
       0, kPositive},
      {"mirror image", kShape, Mapped(kShape, -1, 0, 0, 1, 0, 0), AllOf(kShape), 0, 0, 0,
       kPositive},
      {"bent", kShape, Bent(), AllOf(kShape), 0, kPositive, 0, kPositive},
      {"three pairs (always affine)", kShape, Bent(), {1, 3, 4}, 0, 0, 0, kPositive},
      {"two pairs", kShape, kShape, {0, 1}, -1, kUntouched, -1, kUntouched},
      {"no landmarks", kShape, kShape, {}, -1, kUntouched, -1, kUntouched},
      {"invalid reference point skipped", refWithoutFourth, Bent(), AllOf(kShape), 0, 0, 0, 0},
      {"invalid dataset point skipped", kShape, dataWithoutFourth, AllOf(kShape), 0, 0, 0, 0},
      {"only two valid pairs", refWithoutFourth, kShape, {0, 3, 4}, -1, kUntouched, -1, kUntouched},
      {"two reference landmarks coincide", twoCoincide, kShape, AllOf(kShape), -2, kUntouched, 0,
       kPositive},
      {"all reference landmarks coincide", allAtOnePlace, kShape, AllOf(kShape), -2, kUntouched, -1,
       kUntouched},
      {"all dataset landmarks coincide", kShape, allAtOnePlace, AllOf(kShape), -1, kUntouched, -1,
       kUntouched},
      {"3D affine", shape3D, shape3DAffine, AllOf(shape3D), 0, 0, 0, kPositive},
      {"reference of another template", kShape, kShape, AllOf(kShape), -1, kUntouched, -1,
       kUntouched, true},
  };
  for (const TDistanceCase& k : cases) {
    SCOPED_TRACE(k.what);
    auto own = MakeTemplate(k.reference, "Shape");
    // Has the same landmarks as own and differs in its name, so a refusal cannot come from the
    // coordinates.
    auto foreign = MakeTemplate(k.reference, "Shape 2");
    TXRayType& refType = k.otherTemplate ? *foreign : *own;
    auto dataset = MakeDataset(*own, k.dataset);
    auto refSet = MakeDataset(refType, k.reference);
    // The template's default shape and a dataset with the same rows must act alike as the
    // reference.
    for (TRadiograph* ref :
         {static_cast<TRadiograph*>(&refType), static_cast<TRadiograph*>(refSet.get())}) {
      // The expectation holds for both forms: normalizing turns no zero energy positive and no
      // failure into a success.
      for (bool normalized : {false, true}) {
        double e = kUntouched;
        EXPECT_EQ(dataset->CalculateBendingEnergy(ref, k.landmarks, normalized, e), k.energyResult);
        // An exact comparison is fine here, since the table stores this very constant.
        if (k.energy == kPositive)
          EXPECT_GT(e, 1e-3);
        else
          EXPECT_NEAR(e, k.energy, 1e-9);
      }
      double d = kUntouched;
      EXPECT_EQ(dataset->CalculateProcrustesDistance(ref, k.landmarks, d), k.distanceResult);
      if (k.distance == kPositive)
        EXPECT_GT(d, 1e-3);
      else
        EXPECT_NEAR(d, k.distance, 1e-9);
    }
  }
}

TEST(ShapeDistances, NoReferenceOrAnIndexOutsideThePoints)
{
  auto t = MakeTemplate(kShape, "Shape");
  auto d = MakeDataset(*t, Bent());
  double out = kUntouched;
  EXPECT_EQ(d->CalculateBendingEnergy(nullptr, AllOf(kShape), false, out), -1);
  EXPECT_EQ(d->CalculateProcrustesDistance(nullptr, AllOf(kShape), out), -1);
  // Checked once for both calls, as they share the output variable.
  EXPECT_EQ(out, kUntouched);
  // kShape has the indices 0 to 4, so 5 is one too far. A bad index throws, unlike the other
  // failures, which come back as a code.
  EXPECT_THROW(d->CalculateBendingEnergy(t.get(), {0, 1, 2, 5}, false, out), std::out_of_range);
  EXPECT_THROW(d->CalculateProcrustesDistance(t.get(), {0, -1, 2}, out), std::out_of_range);
}

// Energies from a numpy solve of the spline system and distances from scipy's Procrustes
// (tests/tools/document_tracing_shape_distances.py); the dataset scaled by 3 keeps its
// normalized energy and distance, and its plain energy grows ninefold.
TEST(ShapeDistances, MatchTheReferenceAndFollowScale)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/document/tracing/shape_distances.txt");
  ASSERT_TRUE(in);
  int cases = 0;
  double dims = 0, n = 0;
  // Each case holds the dimension and the landmark count, then the reference rows, the dataset
  // rows and the three expected values. Reading stops at the first pair of numbers that cannot be
  // read, so the count after the loop is what reveals a short or damaged file.
  while (in >> dims >> n) {
    SCOPED_TRACE(cases);
    const T1DRealVector row(static_cast<size_t>(dims));
    T2DRealArray S(static_cast<size_t>(n), row), T = S;
    for (auto& row : S)
      for (double& v : row) in >> v;
    for (auto& row : T)
      for (double& v : row) in >> v;
    double energy = 0, normalized = 0, distance = 0;
    in >> energy >> normalized >> distance;
    // Energy is quadratic in the dataset's coordinates, so a factor of 3 gives 3 * 3 = 9.
    T2DRealArray T3 = T;
    for (auto& row : T3)
      for (double& v : row) v *= 3;

    auto t = MakeTemplate(S, "Shape");
    auto refSet = MakeDataset(*t, S);
    auto d = MakeDataset(*t, T);
    auto d3 = MakeDataset(*t, T3);
    const T1DIntegerArray all = AllOf(S);
    for (TRadiograph* ref :
         {static_cast<TRadiograph*>(t.get()), static_cast<TRadiograph*>(refSet.get())}) {
      double e = 0, en = 0, e3 = 0, en3 = 0, p = 0, p3 = 0;
      ASSERT_EQ(d->CalculateBendingEnergy(ref, all, false, e), 0);
      ASSERT_EQ(d->CalculateBendingEnergy(ref, all, true, en), 0);
      ASSERT_EQ(d3->CalculateBendingEnergy(ref, all, false, e3), 0);
      ASSERT_EQ(d3->CalculateBendingEnergy(ref, all, true, en3), 0);
      ASSERT_EQ(d->CalculateProcrustesDistance(ref, all, p), 0);
      ASSERT_EQ(d3->CalculateProcrustesDistance(ref, all, p3), 0);
      EXPECT_NEAR(e, energy, 1e-9 * energy);
      EXPECT_NEAR(en, normalized, 1e-9 * normalized);
      EXPECT_NEAR(p, distance, 1e-9);
      // The tolerance is relative to the unscaled energy, which makes it nine times tighter than
      // the one for e.
      EXPECT_NEAR(e3, 9 * energy, 1e-9 * energy);
      EXPECT_NEAR(en3, normalized, 1e-9 * normalized);
      EXPECT_NEAR(p3, distance, 1e-9);
    }
    ++cases;
  }
  EXPECT_EQ(cases, 3);
}

// R's shapes package on its bundled gorilla skulls (2D) and macaque skulls (3D)
// (tests/tools/math_shapes_reference.R), specimen 1 as the reference: the distance is
// its partial Procrustes distance and the energy its tpsgrid bending energy, which
// takes kernels of twice (2D) or minus (3D) ours and so comes to 8 pi times ours.
TEST(ShapeDistances, MatchRsShapesPackageOnItsLandmarkSets)
{
  struct Set {
    const char* name;
    size_t landmarks, specimens;
  };
  for (const Set& set : {Set{"gorf", 8, 30}, Set{"macaques", 7, 18}}) {
    SCOPED_TRACE(set.name);
    const std::string name = set.name;
    const T2DRealArray raw = LinalgFixture(name + "_raw", "shapes_reference.txt");
    const T2DRealArray distances = LinalgFixture(name + "_pair_dist", "shapes_reference.txt");
    const T1DRealVector energies = LinalgFixtureRow(name + "_bending", "shapes_reference.txt");
    // Guards the slicing below, which trusts the row count.
    ASSERT_EQ(raw.size(), set.landmarks * set.specimens);
    // The specimens lie one after another: with 8 landmarks, specimen 2 takes the rows 16 to 23.
    const auto specimen = [&](size_t i) {
      return T2DRealArray(raw.begin() + long(i * set.landmarks),
                          raw.begin() + long((i + 1) * set.landmarks));
    };
    auto t = MakeTemplate(specimen(0), "Skull");
    const T1DIntegerArray all = AllOf(specimen(0));
    // Starts at 1 because specimen 0 is the template's own shape. The expected values begin with
    // specimen 1, hence the index i - 1.
    for (size_t i = 1; i < set.specimens; ++i) {
      SCOPED_TRACE(i);
      auto d = MakeDataset(*t, specimen(i));
      double energy = 0, distance = 0;
      ASSERT_EQ(d->CalculateBendingEnergy(t.get(), all, false, energy), 0);
      ASSERT_EQ(d->CalculateProcrustesDistance(t.get(), all, distance), 0);
      const double expected = energies[i - 1] / (8 * M_PI);
      EXPECT_NEAR(energy, expected, 1e-9 * expected);
      // The second column holds the distance to compare with.
      EXPECT_NEAR(distance, distances[i - 1][1], 1e-10);
    }
  }
}

}  // namespace
