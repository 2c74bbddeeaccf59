/*
 * Tests the sliding of semilandmarks towards a reference by three operations: a fast and a dense
 * step that lower the bending energy, and one that lowers the Procrustes distance. TScene turns a
 * list of points into two templates, a reference and a dataset, and takes the index arrays for the
 * operations from a sliding group. The tests run a step and compare positions, measures, codes and
 * flags with data files, with a second scene or with the state before. Surfaces are stand-alone
 * planes which the test owns and lends to the scene. The fast step is also driven through its
 * separate stages, with the solve on another thread.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/patient/record_types.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/sliding_semilandmarks.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/progress_gauge.h"
#include "support/nan_value.h"
#include "support/recording_gauge.h"

namespace {

// Surface records whose tangent plane is the same everywhere: a mesh and a volume.
class PlaneMesh : public TGenericRecord, public TMeshSurfaceProjector {
public:
  // The constant plane makes a surface point's directions exactly those of the test data, wherever
  // the point lies.
  PlaneMesh(vectord3 v, vectord3 w) : v_(v), w_(w) {}
  bool TangentAtPt(const vectord3&, vectord3& v, vectord3& w) override
  {
    v = v_;
    w = w_;
    return true;
  }
  bool ClosestToPtNN(const vectord3&, const vectord3&, vectord3&) override { return false; }
  // Returns the point itself, so projecting onto this surface adds no movement to a step.
  vectord3 ClosestToPt(const vectord3& p) override { return p; }
  float AverageTriangleSize() override { return 1; }

private:
  vectord3 v_, w_;
};

// The counterpart of PlaneMesh with the other projector interface. Both offer the same tangent
// plane, so a difference between their results comes from the kind of surface; here the
// closest-point query reports failure.
class PlaneVolume : public TGenericRecord, public TIsosurfaceProjector {
public:
  PlaneVolume(vectord3 v, vectord3 w) : v_(v), w_(w) {}
  bool TangentAtPt(const vectord3&, vectord3& v, vectord3& w) override
  {
    v = v_;
    w = w_;
    return true;
  }
  bool ClosestToPt(const vectord3&, vectord3&) override { return false; }

private:
  vectord3 v_, w_;
};

// One point of a scene: its kind, reference and dataset position, and directions (a
// curve point's tangent, a surface point's plane).
struct TScenePoint {
  int32_t kind = skFixed;
  vectord3 ref{}, set{};
  vectord3 dir1{}, dir2{};
};

// A template of one landmark per point and one straight two-vertex curve per curve
// point, its sliding group holding every point, a reference dataset and the dataset to
// slide. A point whose reference (or dataset) x is NaN stays invalid there.
struct TScene {
  // Both templates get the same elements and differ at most in name. A reference built on refType
  // is accepted when that name is \"T\" too, although it is another object.
  explicit TScene(const std::vector<TScenePoint>& points, const std::string& refTemplate = "T")
  {
    // A single z other than 0 makes the whole scene 3D. NaN compares unequal to 0, so a point with
    // an unknown z does so as well.
    const bool is3D = std::any_of(points.begin(), points.end(), [](const TScenePoint& p) {
      return p.ref[2] != 0 || p.set[2] != 0;
    });
    type.name = "T";
    refType.name = refTemplate;
    for (TXRayType* t : {&type, &refType}) {
      for (size_t i = 0; i < points.size(); ++i) {
        t->AddElement("L" + std::to_string(i), xrDigPoint);
        t->DigPointAt(i)->is3D = is3D;
        if (points[i].kind == skCurve) t->AddElement("C" + std::to_string(i), xrDigSnake);
      }
      t->AddElement("Group", xrSlidingGroup);
      t->RebuildWorkingCopies();
    }
    group = static_cast<TXRSlidingGroup*>(type.FindElement("Group", xrSlidingGroup));
    // The dataset and the reference point at members of this same object, so a scene must not be
    // copied or moved.
    dataset.xRType = &type;
    dataset.InitializeType();
    reference.xRType = &refType;
    reference.InitializeType();
    // Counts curves apart from points, since a curve exists only for points of kind skCurve. In
    // SmallScene point 3 uses curve 0.
    size_t curve = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      const TScenePoint& p = points[i];
      Place(*reference.Points[i], p.ref);
      Place(*dataset.Points[i], p.set);
      group->AddPoint(type.DigPointAt(i));
      group->slidingModes[i] = p.kind;
      if (p.kind != skCurve) continue;
      // The group names the template's curve, while the vertices go into the dataset's curve of
      // the same index.
      group->slidingCurves[i] = type.DigSnakeAt(curve);
      TDigSnake& c = *dataset.Snakes[curve++];
      c.is3D = is3D;
      // The two vertices lie at equal distances on either side of the point, so its tangent is
      // dir1. For a point at (6, 4, 0) with direction (1, 0, 0) they are (4, 4, 0) and (8, 4, 0).
      for (double sign : {-1.0, 1.0})
        c.AddPoint(p.set[0] + sign * 2 * p.dir1[0], p.set[1] + sign * 2 * p.dir1[1],
                   p.set[2] + sign * 2 * p.dir1[2], -1);
      // Marks the curve as digitized, as its vertices were set by code.
      c.isDirty = true;
    }
    // Taken last, when the modes and curves of the group are complete. Tests may then alter the
    // arrays without touching the group.
    arrays = SlidingArraysOf(*group, type);
  }

  static void Place(TXRPoint& p, const vectord3& at)
  {
    if (std::isnan(at[0]))
      p.SetValid(false);
    else
      p.SetXYZ(at[0], at[1], at[2]);
  }

  // Lists every dataset point by its index, invalid ones included, so two lists can be compared
  // entry by entry.
  std::vector<vectord3> Positions()
  {
    std::vector<vectord3> out;
    for (auto& p : dataset.Points) out.push_back({p->GetX(), p->GetY(), p->GetZ()});
    return out;
  }

  int32_t Fast(double step, TRadiograph* ref, double& e0, double& e1,
               const TSlidingProgress& progress = {}, const std::atomic<bool>* cancel = nullptr)
  {
    return dataset.RelaxSlide_Ref2Self_Fast(ref, arrays.landmarks, arrays.slidingAr,
                                            arrays.slidingObjAr, surface, e0, e1, step, progress,
                                            cancel);
  }
  // Takes no step factor: this operation makes the full move.
  int32_t Dense(TRadiograph* ref, double& e0, double& e1, TProgressGauge* gauge = nullptr)
  {
    return dataset.RelaxSlide_Ref2Self_Original(ref, arrays.landmarks, arrays.slidingAr,
                                                arrays.slidingObjAr, surface, e0, e1, gauge);
  }
  int32_t Procrustes(double step, TRadiograph* ref, double& d0, double& d1,
                     TProgressGauge* gauge = nullptr)
  {
    return dataset.SlideByProcrustesDist(ref, arrays.landmarks, arrays.slidingAr,
                                         arrays.slidingObjAr, surface, d0, d1, step, gauge);
  }

  // Declared before the datasets, which hold pointers to them, so the templates are destroyed
  // after them.
  TXRayType type, refType;
  TXRay dataset, reference;
  // Belongs to type, which created it as an element.
  TXRSlidingGroup* group = nullptr;
  TSlidingArrays arrays;
  // Not owned. The test that sets it keeps the surface alive for as long as the scene slides; null
  // means there is none.
  TRadChild* surface = nullptr;
};

// The cases of tests/tools/document_tracing_sliding.py: points, the moved dataset and
// the measures before and after the step (energies of the least-squares step in
// sliding.txt; Procrustes distances, after the step factor, in sliding_procrustes.txt).
struct TFixtureCase {
  int32_t dims = 2;
  double step = 1;
  std::vector<TScenePoint> points;
  std::vector<vectord3> moved;
  double e0 = 0, e1 = 0;
};

std::vector<TFixtureCase> ReadFixture(const std::string& name = "sliding.txt")
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/document/tracing/" + name);
  // Only the other file carries a step factor after the two counts. For sliding.txt the factor
  // keeps its default of 1.
  const bool withStep = name != "sliding.txt";
  std::vector<TFixtureCase> cases;
  double dims = 0, n = 0;
  // A case lists its points as 13 numbers each: the kind, then three coordinates for the
  // reference, the dataset and both directions. The moved positions follow, then the two measures.
  while (in >> dims >> n) {
    TFixtureCase c;
    c.dims = static_cast<int32_t>(dims);
    if (withStep) in >> c.step;
    c.points.resize(static_cast<size_t>(n));
    for (TScenePoint& p : c.points) {
      double kind = 0;
      in >> kind;
      p.kind = static_cast<int32_t>(kind);
      for (vectord3* v : {&p.ref, &p.set, &p.dir1, &p.dir2})
        for (double& x : *v) in >> x;
    }
    // Moved positions have only dims numbers in the file, so in 2D the z stays at this 0.
    c.moved.assign(c.points.size(), vectord3{0, 0, 0});
    for (vectord3& m : c.moved)
      for (int e = 0; e < c.dims; ++e) in >> m[static_cast<size_t>(e)];
    in >> c.e0 >> c.e1;
    cases.push_back(c);
  }
  return cases;
}

// A mesh or a volume in the plane of the fixture's surface points (they share one).
std::unique_ptr<TRadChild> PlaneOf(const TFixtureCase& c, bool mesh)
{
  // The first surface point decides the plane. A case without surface points gets null.
  for (const TScenePoint& p : c.points) {
    if (p.kind != skSurface) continue;
    if (mesh) return std::make_unique<PlaneMesh>(p.dir1, p.dir2);
    return std::make_unique<PlaneVolume>(p.dir1, p.dir2);
  }
  return nullptr;
}

void ExpectPositions(const std::vector<vectord3>& got, const std::vector<vectord3>& want,
                     double tol)
{
  // Protects the indexing below. A failed ASSERT leaves only this function, and the calling test
  // goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    for (size_t e = 0; e < 3; ++e) EXPECT_NEAR(got[i][e], want[i][e], tol) << i << "," << e;
}

// The fast and the dense step both land where an independent least-squares solve of
// the least bending energy puts the points, with its energies; the curve tangents pass
// through single precision, hence the tolerance. The 2D case with a free point shows
// that free points slide in the plane.
TEST(Sliding, FullStepMatchesLeastSquaresReference)
{
  const std::vector<TFixtureCase> cases = ReadFixture();
  ASSERT_EQ(cases.size(), 3u);
  for (const TFixtureCase& c : cases) {
    for (bool dense : {false, true}) {
      SCOPED_TRACE(std::to_string(c.points.size()) + (dense ? " dense" : " fast"));
      TScene scene(c.points);
      auto plane = PlaneOf(c, true);
      scene.surface = plane.get();
      scene.dataset.Dirty = false;
      // NaN at the start, so a measure that was never written cannot pass the comparisons below.
      double e0 = kNaN, e1 = kNaN;
      const int32_t result =
          dense ? scene.Dense(&scene.reference, e0, e1) : scene.Fast(1, &scene.reference, e0, e1);
      ASSERT_EQ(result, 0);
      ExpectPositions(scene.Positions(), c.moved, 1e-5);
      EXPECT_NEAR(e0, c.e0, 1e-9 * c.e0);
      // Scaled by the energy before the step, because the energy afterwards may be close to 0 and
      // would make a relative tolerance too strict.
      EXPECT_NEAR(e1, c.e1, 1e-6 * c.e0);
      EXPECT_TRUE(scene.dataset.Dirty);
      // The template holds the moved dataset.
      const size_t last = c.points.size() - 1;
      EXPECT_EQ(scene.type.DigPointAt(last)->GetX(), scene.dataset.Points[last]->GetX());
    }
  }
}

// Solved on exact directions, the fast step agrees with the reference to rounding.
TEST(Sliding, FastSolveOnExactDirections)
{
  for (const TFixtureCase& c : ReadFixture()) {
    SCOPED_TRACE(c.points.size());
    // Filling the pairs by hand goes around the curves and their single-precision tangents, which
    // allows 1e-9 here instead of 1e-5.
    TSlidingPairs pairs;
    pairs.dims = c.dims;
    for (size_t i = 0; i < c.points.size(); ++i) {
      const TScenePoint& p = c.points[i];
      pairs.reference.push_back({p.ref[0], p.ref[1], p.ref[2]});
      pairs.dataset.push_back({p.set[0], p.set[1], p.set[2]});
      // The solver takes rows of dims values, so a 2D case drops its z.
      pairs.reference.back().resize(static_cast<size_t>(c.dims));
      pairs.dataset.back().resize(static_cast<size_t>(c.dims));
      pairs.pointIndex.push_back(static_cast<int32_t>(i));
      pairs.kinds.push_back(p.kind);
      pairs.directions.push_back({p.dir1, p.dir2});
    }
    // The solution holds displacements, not positions, so each is added to the starting point
    // before the comparison.
    TSlideSolution solution;
    ASSERT_EQ(SolveFastSlide(pairs, 1, {}, nullptr, solution), 0);
    for (size_t i = 0; i < c.points.size(); ++i)
      for (size_t e = 0; e < static_cast<size_t>(c.dims); ++e)
        EXPECT_NEAR(c.points[i].set[e] + solution.moves[i][e], c.moved[i][e], 1e-9);
  }
}

// Points on a circle that all slide along it: turning about the centre bends nothing,
// so the system is singular and its solution would be rounding noise.
TEST(Sliding, FastRefusesASingularSystem)
{
  TSlidingPairs pairs;
  for (int i = 0; i < 8; ++i) {
    // Eight points 45 degrees apart with radii 10, 11, 12, 10 and so on. The dataset is turned by
    // 0.1, and each direction stands at a right angle to its own radius. Moving each point along
    // it by an amount proportional to its radius is a linear map, which costs no bending energy
    // and so leaves the system without a unique solution.
    const double a = i * 0.785398, r = 10 + (i % 3);
    pairs.reference.push_back({10 * std::cos(a), 10 * std::sin(a)});
    pairs.dataset.push_back({r * std::cos(a + 0.1), r * std::sin(a + 0.1)});
    pairs.pointIndex.push_back(i);
    pairs.kinds.push_back(skCurve);
    pairs.directions.push_back({vectord3{-std::sin(a + 0.1), std::cos(a + 0.1), 0}, vectord3{}});
  }
  TSlideSolution solution;
  EXPECT_EQ(SolveFastSlide(pairs, 1, {}, nullptr, solution), -1);
}

TEST(Sliding, StepFactorScalesTheMove)
{
  const TFixtureCase c = ReadFixture().at(2);
  TScene full(c.points);
  double e0 = 0, e1 = 0;
  ASSERT_EQ(full.Fast(1, &full.reference, e0, e1), 0);
  EXPECT_LE(e1, e0);
  for (double step : {0.5, 0.0}) {
    SCOPED_TRACE(step);
    // A new scene for each factor, since a step changes the dataset it runs on.
    TScene scene(c.points);
    scene.dataset.Dirty = false;
    double s0 = 0, s1 = 0;
    ASSERT_EQ(scene.Fast(step, &scene.reference, s0, s1), 0);
    // Taken from another fresh scene, as this one has already moved. With a factor of 0.5 each
    // coordinate must have covered half the way of the full step.
    const std::vector<vectord3> before = TScene(c.points).Positions();
    const std::vector<vectord3> after = scene.Positions(), fullAfter = full.Positions();
    for (size_t i = 0; i < after.size(); ++i)
      for (size_t e = 0; e < 3; ++e)
        EXPECT_NEAR(after[i][e] - before[i][e], step * (fullAfter[i][e] - before[i][e]), 1e-9);
    // Measured before anything moves, so it does not depend on the factor and must agree exactly.
    EXPECT_EQ(s0, e0);
    // With a factor of 0 nothing moves and the energy stays the same, yet the call counts as a
    // success and marks the dataset modified.
    if (step == 0) {
      EXPECT_EQ(s1, s0);
    }
    EXPECT_TRUE(scene.dataset.Dirty);
  }
}

// Three fixed corners and two semilandmarks, one on a curve along x and one on a plane.
std::vector<TScenePoint> SmallScene()
{
  return {
      {skFixed, {0, 0, 0}, {0, 0, 0}},  {skFixed, {10, 0, 0}, {11, 0, 0}},
      {skFixed, {0, 10, 0}, {0, 9, 0}}, {skCurve, {5, 5, 0}, {6, 4, 0}, {1, 0, 0}},
      {skFree, {2, 6, 0}, {3, 7, 0}},
  };
}

// One failing setup with the code each operation returns for it. The flags alter the scene after
// it is built, or the way it is called. A code of 0 means that this operation does not fail on the
// setup, and the test passes over it.
struct TFailureCase {
  const char* what;
  std::vector<TScenePoint> points;
  int32_t fast, dense, procrustes;
  bool noReference = false;
  bool otherTemplate = false;
  bool noLandmarks = false;
  bool curveDropped = false;
  bool templateCopied = true;  // the step-factor operations copy before counting pairs
  double step = 1;
};

// Every failure leaves the points where they were; once the reference and the landmarks
// have passed, the dataset has been copied into its template.
TEST(Sliding, FailuresMoveNothing)
{
  std::vector<TScenePoint> twoValid = SmallScene();
  // Invalidates three of the five points, which leaves points 2 and 3 as the only pairs.
  for (size_t i : {0, 1, 4}) twoValid[i].set[0] = kNaN;
  std::vector<TScenePoint> coincident = SmallScene();
  coincident[1].ref = coincident[0].ref;
  std::vector<TScenePoint> allFixed = SmallScene();
  for (auto& p : allFixed) p.kind = skFixed;
  std::vector<TScenePoint> allFree = SmallScene();
  for (auto& p : allFree) p.kind = skFree;
  std::vector<TScenePoint> surfaceWithout = SmallScene();
  surfaceWithout[3].kind = skSurface;
  std::vector<TScenePoint> sameDataset = SmallScene();
  for (auto& p : sameDataset) p.set = {4, 4, 0};
  std::vector<TScenePoint> sameReference = SmallScene();
  for (auto& p : sameReference) p.ref = {4, 4, 0};
  std::vector<TScenePoint> unknownZ = SmallScene();
  // x is a number, so the point counts as valid and its bad z reaches the operations.
  unknownZ[4].set[2] = kNaN;

  // The first three setups are refused before the dataset is copied into its template, hence their
  // false for templateCopied. The same reference trouble may give different codes: coincident
  // reference points yield -2 from the fast step and -1 from the dense one, while the Procrustes
  // step accepts them.
  const TFailureCase cases[] = {
      {"no reference", SmallScene(), -1, -1, -1, true, false, false, false, false},
      {"reference of another template", SmallScene(), -1, -1, -1, false, true, false, false, false},
      {"no landmarks", SmallScene(), -1, -1, -1, false, false, true, false, false},
      {"two valid pairs", twoValid, -1, -1, -1},
      {"coincident reference points", coincident, -2, -1, 0},
      {"no sliding point", allFixed, -1, -1, 0},
      {"every point free: affine motions bend nothing", allFree, -1, 0, 0},
      {"curve point without its curve", SmallScene(), -1, 0, 0, false, false, false, true},
      {"surface point without a surface", surfaceWithout, -1, 0, 0},
      {"dataset without size", sameDataset, 0, 0, -1},
      {"reference without size", sameReference, -2, -1, -1},
      {"a valid point whose z is not a number", unknownZ, -1, -1, -1},
      {"a step factor that is not a number", SmallScene(), -1, 0, -1, false, false, false, false,
       true, kNaN},
  };
  for (const TFailureCase& k : cases) {
    for (int op = 0; op < 3; ++op) {
      const int32_t expected = op == 0 ? k.fast : op == 1 ? k.dense : k.procrustes;
      // Skips the operations that succeed on this setup.
      if (expected != -1 && expected != -2) continue;
      SCOPED_TRACE(std::string(k.what) + " op " + std::to_string(op));
      TScene scene(k.points, k.otherTemplate ? "U" : "T");
      // Entry 3 is the curve point of SmallScene.
      if (k.curveDropped) scene.arrays.slidingObjAr[3] = nullptr;
      if (k.noLandmarks) scene.arrays = {};
      scene.dataset.Dirty = false;
      const std::vector<vectord3> before = scene.Positions();
      // Read before the call, to tell a template that was left alone from one that received the
      // dataset. Point 2 is valid in every setup.
      const double templateY = scene.type.DigPointAt(2)->GetY();
      double a = 7, b = 7;
      TRadiograph* ref = k.noReference ? nullptr : &scene.reference;
      const int32_t result = op == 0   ? scene.Fast(k.step, ref, a, b)
                             : op == 1 ? scene.Dense(ref, a, b)
                                       : scene.Procrustes(k.step, ref, a, b);
      EXPECT_EQ(result, expected);
      // The measure after the step must not be written on failure. The one before it is left
      // unchecked.
      EXPECT_EQ(b, 7);
      EXPECT_FALSE(scene.dataset.Dirty);
      const std::vector<vectord3> after = scene.Positions();
      // NaN is unequal even to itself, so such coordinates are left out of the comparison.
      for (size_t i = 0; i < before.size(); ++i)
        for (size_t e = 0; e < 3; ++e)
          if (!std::isnan(before[i][e])) {
            EXPECT_EQ(after[i][e], before[i][e]);
          }
      EXPECT_EQ(scene.type.DigPointAt(2)->GetY(),
                k.templateCopied ? scene.dataset.Points[2]->GetY() : templateY);
    }
  }
}

TEST(Sliding, SucceedingEdgeCases)
{
  {
    SCOPED_TRACE("dense: a curve point without its curve stays, the others move");
    TScene scene(SmallScene());
    // The fast step refuses this same setup with -1, while the dense one treats the point as
    // fixed.
    scene.arrays.slidingObjAr[3] = nullptr;
    const std::vector<vectord3> before = scene.Positions();
    double e0 = 0, e1 = 0;
    ASSERT_EQ(scene.Dense(&scene.reference, e0, e1), 0);
    EXPECT_EQ(scene.Positions()[3], before[3]);
    EXPECT_NE(scene.Positions()[4], before[4]);
  }
  {
    SCOPED_TRACE("a volume: the fast step slides on it, the dense one leaves its points");
    const TFixtureCase c = ReadFixture().at(1);
    TScene fast(c.points), dense(c.points);
    auto volume = PlaneOf(c, false);
    // One volume serves both scenes; it is declared after them but used only within this block.
    fast.surface = dense.surface = volume.get();
    const std::vector<vectord3> before = dense.Positions();
    double e0 = 0, e1 = 0;
    ASSERT_EQ(fast.Fast(1, &fast.reference, e0, e1), 0);
    ASSERT_EQ(dense.Dense(&dense.reference, e0, e1), 0);
    for (size_t i = 0; i < c.points.size(); ++i) {
      if (c.points[i].kind != skSurface) continue;
      EXPECT_NE(fast.Positions()[i], before[i]);
      EXPECT_EQ(dense.Positions()[i], before[i]);
    }
  }
  {
    SCOPED_TRACE("all z 0: the step stays in the plane");
    TScene scene(SmallScene());
    double e0 = 0, e1 = 0;
    ASSERT_EQ(scene.Fast(1, &scene.reference, e0, e1), 0);
    for (const vectord3& p : scene.Positions()) EXPECT_EQ(p[2], 0);
    // Along its curve (x) only.
    EXPECT_EQ(scene.Positions()[3][1], 4);
    EXPECT_NE(scene.Positions()[3][0], 6);
  }
}

// The Procrustes step lands where a scipy fit puts the points, with its distances; the
// first distance is the one CalculateProcrustesDistance measures.
TEST(Sliding, ProcrustesSlideMatchesScipy)
{
  const std::vector<TFixtureCase> cases = ReadFixture("sliding_procrustes.txt");
  ASSERT_EQ(cases.size(), 3u);
  for (const TFixtureCase& c : cases) {
    SCOPED_TRACE(c.points.size());
    TScene scene(c.points);
    auto plane = PlaneOf(c, false);
    scene.surface = plane.get();
    double d0 = 0, d1 = 0, measured = 0;
    // Has to run before the slide, which changes the positions it measures.
    ASSERT_EQ(scene.dataset.CalculateProcrustesDistance(&scene.reference, scene.arrays.landmarks,
                                                        measured),
              0);
    // Starts at -1 for both values, so the 3 of 3 expected below must have been reported by the
    // operation.
    TRecordingGauge gauge{-1, -1};
    ASSERT_EQ(scene.Procrustes(c.step, &scene.reference, d0, d1, &gauge), 0);
    ExpectPositions(scene.Positions(), c.moved, 1e-5);
    EXPECT_NEAR(d0, c.e0, 1e-12);
    EXPECT_NEAR(d0, measured, 1e-12);
    EXPECT_NEAR(d1, c.e1, 1e-7);
    EXPECT_EQ(gauge.position, 3);
    EXPECT_EQ(gauge.max, 3);
  }

  TScene fixedOnly(cases[0].points);
  // Changing the array is enough, as the operation reads the kinds from there and not from the
  // group. With nothing to slide this step succeeds and leaves the distance as it was, whereas
  // both energy steps return -1.
  for (int32_t& kind : fixedOnly.arrays.slidingAr) kind = skFixed;
  const std::vector<vectord3> before = fixedOnly.Positions();
  double d0 = 0, d1 = 0;
  ASSERT_EQ(fixedOnly.Procrustes(1, &fixedOnly.reference, d0, d1), 0);
  EXPECT_EQ(fixedOnly.Positions(), before);
  EXPECT_NEAR(d1, d0, 1e-12);
}

TEST(Sliding, ProgressAndCancel)
{
  const TFixtureCase c = ReadFixture().at(0);
  {
    TScene scene(c.points);
    std::vector<std::pair<int32_t, int32_t>> seen;
    double e0 = 0, e1 = 0;
    ASSERT_EQ(scene.Fast(1, &scene.reference, e0, e1,
                         [&](int32_t s, int32_t v) { seen.emplace_back(s, v); }),
              0);
    // The expected reports in order: stage 1 once with the total of 8, stage 2 counting from 1 to
    // 8, and stage 3 once at the end. The whole sequence is compared, so an extra or repeated
    // report fails too.
    std::vector<std::pair<int32_t, int32_t>> want = {{1, 8}};
    for (int32_t k = 1; k <= 8; ++k) want.emplace_back(2, k);
    want.emplace_back(3, 0);
    EXPECT_EQ(seen, want);
    TRecordingGauge gauge{-1, -1};
    TScene dense(c.points);
    ASSERT_EQ(dense.Dense(&dense.reference, e0, e1, &gauge), 0);
    EXPECT_EQ(gauge.position, 10);
    EXPECT_EQ(gauge.max, 10);
  }
  // Requests the stop at each count of stage 2 before its last, 8.
  for (int32_t stopAfter = 1; stopAfter <= 7; ++stopAfter) {
    SCOPED_TRACE(stopAfter);
    TScene scene(c.points);
    const std::vector<vectord3> before = scene.Positions();
    std::atomic<bool> stop = false;
    bool finished = false;
    double e0 = 0, e1 = 7;
    const int32_t result = scene.Fast(
        1, &scene.reference, e0, e1,
        [&](int32_t s, int32_t v) {
          // The flag is set inside the callback, so the stop falls at a known place in the solve
          // and does not depend on timing.
          if (s == 2 && v == stopAfter) stop = true;
          if (s == 3) finished = true;
        },
        &stop);
    EXPECT_EQ(result, -1);
    // Stage 3 must not be reported after a stop, and neither the positions nor the second energy
    // may change.
    EXPECT_FALSE(finished);
    EXPECT_EQ(scene.Positions(), before);
    EXPECT_EQ(e1, 7);
  }
}

// Solved on a worker thread between preparing and publishing on this one, the step is
// the one made in a single call.
TEST(Sliding, SolveOnAWorkerThread)
{
  const TFixtureCase c = ReadFixture().at(2);
  TScene direct(c.points), threaded(c.points);
  double e0 = 0, e1 = 0, t0 = 0, t1 = 0;
  ASSERT_EQ(direct.Fast(1, &direct.reference, e0, e1), 0);

  // The three stages have to run in this order. Prepare reads the records and Publish writes the
  // dataset, both on this thread; Solve is given neither and can therefore run elsewhere.
  TFastSlideJob job;
  ASSERT_EQ(job.Prepare(threaded.dataset, &threaded.reference, threaded.arrays.landmarks,
                        threaded.arrays.slidingAr, threaded.arrays.slidingObjAr, nullptr),
            0);
  const std::vector<vectord3> before = threaded.Positions();
  // A value that Solve is not expected to return, so a worker that never stored its result is
  // noticed.
  int32_t solved = 99;
  std::thread worker([&] { solved = job.Solve(1, {}, nullptr); });
  // Joining before solved is read makes the worker's write visible here and avoids a data race.
  worker.join();
  EXPECT_EQ(solved, 0);
  // Solving alone must not move a point; the new positions appear with Publish.
  EXPECT_EQ(threaded.Positions(), before);
  ASSERT_EQ(job.Publish(threaded.dataset, t0, t1, {}), 0);
  // Compared exactly: both ways do the same arithmetic on the same input, so not even rounding may
  // differ.
  EXPECT_EQ(threaded.Positions(), direct.Positions());
  EXPECT_EQ(t0, e0);
  EXPECT_EQ(t1, e1);
}

TEST(Sliding, ArraysFromAGroupAreOrderedByKind)
{
  TXRayType t;
  for (int i = 0; i < 7; ++i) t.AddElement("L" + std::to_string(i), xrDigPoint);
  t.AddElement("C", xrDigSnake);
  t.AddElement("G", xrSlidingGroup);
  auto& g = *static_cast<TXRSlidingGroup*>(t.FindElement("G", xrSlidingGroup));
  // Adds the points from 6 down to 0, so that an entry's place in the group differs from its point
  // index. The test comes before the decrement, which keeps the unsigned counter from wrapping
  // inside the loop.
  for (size_t i = 7; i-- > 0;) g.AddPoint(t.DigPointAt(i));
  // Entry k holds point 6 - k.
  g.slidingModes = {1, 7, 2, 4, 1, 0, 3};
  g.slidingCurves[0] = t.DigSnakeAt(0);
  const TSlidingArrays a = SlidingArraysOf(g, t);
  // Fixed first, then on curves, on surfaces and free; ignored (4) and unknown (7) points
  // are left out.
  EXPECT_EQ(a.landmarks, (T1DIntegerArray{1, 6, 2, 4, 0}));
  EXPECT_EQ(a.slidingAr, (T1DIntegerArray{0, 1, 1, 2, 3}));
  EXPECT_EQ(a.slidingObjAr[1], t.DigSnakeAt(0));
  // Point 2 is of the curve kind but was given no curve. It keeps its place with a null object and
  // is not dropped.
  EXPECT_EQ(a.slidingObjAr[2], nullptr);
}

}  // namespace
