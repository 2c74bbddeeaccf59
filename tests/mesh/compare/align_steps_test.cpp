// The alignment steps against Open3D's registration_icp and scipy's SVD Procrustes, a
// moved copy aligned back in every mode, with and without the run's memory, the fit in
// blocks against the fit of the point lists, and the trimming, stopping and link rules.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <stop_token>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/procrustes.h"
#include "mesh/compare/align_match.h"
#include "mesh/compare/align_steps.h"
#include "mesh/compare/align_thread.h"
#include "mesh/compare/compare_fixtures.h"
#include "mesh/compare/surface_distance.h"
#include "document/traced/dig_point.h"
#include "document/tracing/tracing_samples.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

class AlignSteps : public ::testing::Test {
protected:
  void SetUp() override
  {
    LoadCompareMesh(target_, "blob");
    const std::vector<double> icp = ReadCompareNumbers("icp.txt");
    move_ = MatrixAt(icp, 0);
    pointToPoint_ = MatrixAt(icp, 16);
    pointToPlane_ = MatrixAt(icp, 32);
    source_.CopyDataFrom(target_);
    source_.theMatrix = move_;
  }
  // The correction the run made: the source's pose now, after undoing the move.
  TMatrix4d Correction() const { return MatrixMultiply4x4D(MatrixInverse4x4D(move_), source_.theMatrix); }
  int32_t Count() const { return int32_t(target_.vertices.size()); }

  TMeshSurface target_, source_;
  TMatrix4d move_, pointToPoint_, pointToPlane_;
};

TEST_F(AlignSteps, EveryMatchingOptionAlignsAMovedCopyBackAsOpen3dDoes)
{
  struct Case {
    int32_t matchingOpt;
    const TMatrix4d* reference;
  };
  // Open3D's point-to-plane and the surface matchings all come back to the original.
  const Case cases[] = {{amPoint, &pointToPoint_},
                        {amPointNeighbourhood, &pointToPlane_},
                        {amNormalPlane, &pointToPlane_},
                        {amMeshSurface, &pointToPlane_}};
  for (const Case& c : cases) {
    source_.theMatrix = move_;
    const TAlignStepSettings s{.ptCountS = Count(), .matchingOpt = c.matchingOpt, .searchExact = 2};
    EXPECT_GT(RunAlignment(source_, target_, s, 300), 0) << c.matchingOpt;
    EXPECT_LT(MatrixDifference(Correction(), *c.reference), 1e-3) << "matching " << c.matchingOpt;
  }
}

TEST_F(AlignSteps, StepsSharingTheRunsMemoryTakeTheSameCourse)
{
  for (const int32_t matching : {amPoint, amNormalPlane}) {
    const TAlignStepSettings s{.ptCountS = Count(), .matchingOpt = matching, .searchExact = 2};
    source_.theMatrix = move_;
    const int32_t plain = RunAlignment(source_, target_, s, 300);
    const TMatrix4d alone = source_.theMatrix;
    source_.theMatrix = move_;
    const auto memory = std::make_shared<TAlignRunMemory>();
    EXPECT_EQ(RunAlignment(source_, target_, s, 300, memory), plain) << matching;
    EXPECT_EQ(source_.theMatrix, alone) << matching;
    EXPECT_EQ(memory->nearest.size(), size_t(Count()));
  }
}

TEST(AlignFit, TheFitInBlocksIsTheFitOfThePointLists)
{
  // more pairs than a block holds, near a rotation and a shift; then the same shrunk and
  // blown up beyond what plain products of the offsets survive
  std::mt19937 random(17);
  std::normal_distribution<double> noise(0, 0.01);
  const TMatrix4d move = MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.3, 1, 2, -0.5), 4, -2, 7, true);
  for (const double scale : {1.0, 1e-160, 1e160}) {
    TVd3Array sources, targets;
    for (int i = 0; i < 100000; ++i) {
      const vectord3 p{std::sin(i * 0.37) * 50, std::cos(i * 0.11) * 30, (i % 101) * 0.4};
      sources.push_back({p[0] * scale, p[1] * scale, p[2] * scale});
      const vectord3 t = MatrixTransformPoint3D(p, move);
      targets.push_back({(t[0] + noise(random)) * scale, (t[1] + noise(random)) * scale, (t[2] + noise(random)) * scale});
    }
    TMatrix4d plain;
    RigidAlignPoints(targets, sources, plain);
    TAlignStepResult r;
    FitPairs(sources, targets, r);
    for (size_t k = 0; k < 16; ++k)
      EXPECT_NEAR(r.theMatrix[k], plain[k], (k >= 12 && k < 15 ? scale : 1) * 1e-12) << scale << " entry " << k;
    EXPECT_EQ(r.ptCountS, 100000);
    if (scale != 1) continue;  // the residuals are Singles
    double sum = 0;
    for (size_t i = 0; i < sources.size(); ++i)
      sum += VectorDistanceSq3D(MatrixTransformPoint3D(sources[i], plain), targets[i]);
    EXPECT_NEAR(r.MSD, sum / double(sources.size()), 1e-6 * r.MSD);
    EXPECT_NEAR(r.MSD, 3 * 0.01 * 0.01, 1e-5) << "three axes of the noise's variance";
  }
}

// Points of an ellipsoid moved off it, fitted onto its tangent planes at the points
// they came from: the linearised steps come back to the exact motion within a few steps,
// the residual vanishing with it; on a flat target the slide it cannot see is left out.
TEST(AlignFit, PlaneStepsComeBackToTheExactMotion)
{
  TVd3Array onSurface, normals;
  for (int i = 0; i < 50000; ++i) {
    const double u = std::fmod(i * 0.618034, 1.0) * 2 * M_PI, v = std::acos(1 - 2 * (i + 0.5) / 50000);
    const vectord3 p{40 * std::sin(v) * std::cos(u), 25 * std::sin(v) * std::sin(u), 15 * std::cos(v)};
    onSurface.push_back({p[0] + 100, p[1] - 20, p[2] + 5});
    const vectord3 n{p[0] / (40 * 40), p[1] / (25 * 25), p[2] / (15 * 15)};
    const double length = std::sqrt(VectorDot3D(n, n));
    normals.push_back({n[0] / length, n[1] / length, n[2] / length});
  }
  const TMatrix4d move = MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.05, 0.3, -0.5, 0.8), 0.8, -0.6, 0.5, true);
  const TMatrix4d truth = MatrixInverse4x4D(move);
  TVd3Array sources;
  for (const vectord3& p : onSurface) sources.push_back(MatrixTransformPoint3D(p, move));
  TMatrix4d total = MatrixIdentity4x4D();
  TAlignStepResult r;
  for (int step = 0; step < 8; ++step) {
    FitPairsToPlanes(sources, onSurface, normals, r);
    for (vectord3& s : sources) s = MatrixTransformPoint3D(s, r.theMatrix);
    total = MatrixMultiply4x4D(total, r.theMatrix);
  }
  EXPECT_LT(MatrixDifference(total, truth), 1e-12);
  EXPECT_LT(r.MSD, 1e-20);
  EXPECT_EQ(r.ptCountS, 50000);

  // Points of the plane z = 3 lifted by 2 and shifted along it: the step lowers them
  // onto it and leaves the shift along it alone.
  TVd3Array flat, up, lifted;
  for (int i = 0; i < 400; ++i) {
    flat.push_back({double(i % 20), double(i / 20), 3});
    up.push_back({0, 0, 1});
    lifted.push_back({i % 20 + 0.5, i / 20 - 0.25, 5});
  }
  FitPairsToPlanes(lifted, flat, up, r);
  const TMatrix4d down = MatrixTranslate4x4D(MatrixIdentity4x4D(), 0, 0, -2, true);
  EXPECT_LT(MatrixDifference(r.theMatrix, down), 1e-12);
  EXPECT_LT(r.MSD, 1e-20);
}

// A lumpy torus with noisy vertices and a copy moved by a degree and a millimetre: the
// point-to-plane run, stopped as Open3D's registration_icp stops (a change of the root
// mean squared residual under a millionth), ends on the exact correction, the inverse of
// the move, as Open3D's does; the planes alone settle at the noise and stop short of it.
TEST(AlignRun, PointToPlaneStepsEndOnTheExactCorrection)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-0.3, 0.3);
  std::vector<vector3> points;
  std::vector<Tri> triangles;
  const int32_t rows = 120, columns = 60;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      const double u = 2 * M_PI * i / rows, v = 2 * M_PI * j / columns;
      const double r = 40 + 6 * std::sin(3 * u) * std::cos(2 * v) + 3 * std::cos(u) + noise(random);
      points.push_back({float((100 + r * std::cos(v)) * std::cos(u)), float((100 + r * std::cos(v)) * std::sin(u)),
                        float(r * std::sin(v))});
    }
  const auto at = [&](int32_t i, int32_t j) { return (i % rows) * columns + j % columns; };
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  TMeshSurface target, source;
  BuildMesh(target, points, triangles);
  target.CalculateVertexNormalsFromFaces(true);
  source.CopyDataFrom(target);
  const TMatrix4d move = MatrixTranslate4x4D(MatrixRotationAxis4x4D(M_PI / 180, 0.3, -0.5, 0.8), 0.8, -0.6, 0.5, true);
  source.theMatrix = move;
  const TAlignStepSettings s{.ptCountS = int32_t(target.vertices.size()), .matchingOpt = amNormalPlane, .searchExact = 2};
  const auto targetCopy = MeshWorkCopy(target, AlignTargetTree(s));
  double last = MissingDistance;
  int32_t steps = 0;
  while (steps < 100) {
    TMyAlignThread step(source, target, s, targetCopy, {}, nullptr);
    step.Start();
    step.WaitFor();
    const TAlignStepResult& r = step.Result();
    ASSERT_TRUE(r.Usable());
    source.theMatrix = MatrixMultiply4x4D(source.theMatrix, r.theMatrix);
    ++steps;
    if (std::abs(std::sqrt(r.MSD) - std::sqrt(last)) < 1e-6) break;
    last = r.MSD;
  }
  EXPECT_LT(steps, 100);
  // The run's correction, inverse(move) * pose, is inverse(move): the pose is the identity.
  EXPECT_LT(MatrixDifference(source.theMatrix, MatrixIdentity4x4D()), 1e-12) << steps << " steps";
}

TEST_F(AlignSteps, IsolinePointsAlignLikeVertices)
{
  TV3Array points;
  for (size_t i = 0; i < target_.vertices.size(); i += 2)
    points.push_back({target_.vertices[i].x, target_.vertices[i].y, target_.vertices[i].z});
  target_.isoLinePoints = source_.isoLinePoints = points;
  const TAlignStepSettings s{.alignMode = mamIsoPoints, .ptCountS = 1 << 20, .searchExact = 2};
  EXPECT_GT(RunAlignment(source_, target_, s, 300), 0);
  EXPECT_LT(MatrixDifference(Correction(), pointToPoint_), 1e-3);
}

// Asked for more samples than there are iso-line points, the step takes every point once,
// in index order, and lowers the count to theirs.
TEST_F(AlignSteps, IsolinePointsBeyondTheirCountAreAllTakenInOrder)
{
  TV3Array points;
  for (size_t i = 0; i < target_.vertices.size(); i += 5)
    points.push_back({target_.vertices[i].x, target_.vertices[i].y, target_.vertices[i].z});
  target_.isoLinePoints = source_.isoLinePoints = points;
  const auto targetCopy = MeshWorkCopy(target_, TWorkTree::IsoPoints);
  TAlignStepInput in{.source = &source_, .target = targetCopy.get(), .digitizedPoints = {}};
  in.sourceMatrix = source_.theMatrix;
  const TAlignStepResult r =
      AlignIsoPoints(in, {.alignMode = mamIsoPoints, .ptCountS = 1 << 20, .searchExact = 2}, {});
  ASSERT_TRUE(r.Usable());
  EXPECT_EQ(r.ptCountS, int32_t(points.size()));
  ASSERT_EQ(r.thePoints.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const vectord3 p = MatrixTransformPoint3D({points[i][0], points[i][1], points[i][2]}, move_);
    EXPECT_EQ(r.thePoints[i], p) << i;
  }
}

TEST_F(AlignSteps, VertexToVertexFitsInOneStepAsProcrustesDoes)
{
  const TAlignStepSettings s{.alignMode = mamV2V, .selectedOnly = true};
  TMyAlignThread step(source_, target_, s);
  step.Start();
  step.WaitFor();
  EXPECT_FALSE(step.Result().selectedOnly) << "no vertex was selected: all are paired";
  EXPECT_LT(MatrixDifference(step.Result().theMatrix, MatrixInverse4x4D(move_)), 1e-5);
  EXPECT_LT(step.Result().MSD, 1e-8);

  // Noisy pairs: the fit is scipy's SVD Procrustes.
  const std::vector<double> numbers = ReadCompareNumbers("pairs.txt");
  TMeshSurface a, b;
  a.SetVerticesLength(30);
  b.SetVerticesLength(30);
  for (size_t i = 0; i < 30; ++i) {
    const double* row = &numbers[6 * i];
    a.vertices[i].x = float(row[0]), a.vertices[i].y = float(row[1]), a.vertices[i].z = float(row[2]);
    b.vertices[i].x = float(row[3]), b.vertices[i].y = float(row[4]), b.vertices[i].z = float(row[5]);
  }
  // The reference fitted the points as written; ours are Singles, which moves the fit
  // by far less than the tolerance.
  TAlignStepInput in{.source = &a, .target = &b, .digitizedPoints = {}};
  const TAlignStepResult r = AlignVertexToVertex(in, {.alignMode = mamV2V});
  EXPECT_LT(MatrixDifference(r.theMatrix, MatrixAt(numbers, 180)), 1e-4);
  EXPECT_EQ(r.theDistances.size(), 30u);
}

TEST_F(AlignSteps, DigitizedPointsAreMovedOntoTheSurface)
{
  TAlignStepInput in;
  const auto targetCopy = MeshWorkCopy(target_, TWorkTree::Triangles);
  in.target = targetCopy.get();
  for (size_t i = 0; i < target_.vertices.size(); i += 7) {
    const TMeshVertex& v = target_.vertices[i];
    in.digitizedPoints.push_back(MatrixTransformPoint3D({v.x, v.y, v.z}, move_));
  }
  TMatrix4d total = MatrixIdentity4x4D();
  const TAlignStepSettings s{.alignMode = mamDigPoints, .matchingOpt = amMeshSurface};
  for (int32_t step = 0; step < 300; ++step) {
    const TAlignStepResult r = AlignDigitizedPoints(in, s, {});
    ASSERT_TRUE(r.Usable());
    for (vectord3& p : in.digitizedPoints) p = MatrixTransformPoint3D(p, r.theMatrix);
    total = MatrixMultiply4x4D(total, r.theMatrix);
    if (r.MSD < 1e-10) break;
  }
  EXPECT_LT(MatrixDifference(total, pointToPlane_), 1e-3);
}

TEST(AlignDataset, TheSelectedValidPointsOrElseAllValidPointsAreMoved)
{
  const auto type = MakeSampleTemplate();
  const auto dataset = MakeSampleDataset(*type);  // S (100, 200, 0), N (1, 2, 3), Me invalid
  const TVd3Array all{{100, 200, 0}, {1, 2, 3}};
  EXPECT_EQ(DigitizedAlignPoints(*dataset), all) << "no selection";
  dataset->currentArea = {&Landmark(*type, 1), &Landmark(*type, 2)};
  EXPECT_EQ(DigitizedAlignPoints(*dataset), (TVd3Array{{1, 2, 3}})) << "N selected, Me invalid";
  dataset->currentArea = {&Landmark(*type, 2)};
  EXPECT_EQ(DigitizedAlignPoints(*dataset), all) << "no valid point selected";

  // A step of the dataset onto a plane under its two points: their centre comes down onto it.
  TMeshSurface floor;
  BuildMesh(floor, {{-500, -500, -10}, {500, -500, -10}, {500, 500, -10}, {-500, 500, -10}}, {{0, 1, 2}, {0, 2, 3}});
  dataset->currentArea.clear();
  TMyAlignThread step(*dataset, floor, {.alignMode = mamDigPoints, .matchingOpt = amMeshSurface});
  step.Start();
  step.WaitFor();
  ASSERT_TRUE(step.Result().Usable());
  EXPECT_EQ(step.Result().ptCountS, 2);
  const vectord3 centre = MatrixTransformPoint3D({50.5, 101, 1.5}, step.Result().theMatrix);
  EXPECT_NEAR(centre[0], 50.5, 1e-9);
  EXPECT_NEAR(centre[1], 101, 1e-9);
  EXPECT_NEAR(centre[2], -10, 1e-9);
}

TEST_F(AlignSteps, NonRigidStepsPullASphereOntoTheBlob)
{
  TMeshSurface shell;
  LoadCompareMesh(shell, "shell");
  const auto targetCopy = MeshWorkCopy(target_, TWorkTree::Triangles);
  double firstMSD = 0;
  for (int32_t alpha : {8, 4, 2, 1, 0, 0, 0}) {
    const TAlignStepSettings s{.alignMode = mamNonRigid, .alpha = alpha, .matchingOpt = amMeshSurface};
    TMyAlignThread step(shell, target_, s, targetCopy);
    step.Start();
    step.WaitFor();
    EXPECT_TRUE(MatrixIsIdentity4x4D(step.Result().theMatrix));
    if (firstMSD == 0) firstMSD = step.Result().MSD;
    ASSERT_TRUE(step.ApplyNonRigid());
  }
  EXPECT_GT(firstMSD, 1.0);
  const auto triangles = MeshWorkCopy(target_, TWorkTree::Triangles);
  const TMatrix4d normals = MatrixTranspose4x4D(MatrixInverse4x4D(target_.theMatrix));
  double worst = 0;
  int32_t hint = -1;
  for (const TMeshVertex& v : shell.vertices)
    worst = std::max(worst, std::abs(double(SurfaceDistance(*triangles, normals, {v.x, v.y, v.z},
                                                              false, false, hint))));
  EXPECT_LT(worst, 1e-3) << "every vertex ends on the blob (mm)";
}

// Two parts, worked by hand. Part one, triangles (0, 1, 2) and (1, 3, 2), has target
// vertices 1, 2 and 3 above its vertices 0, 1 and 2; vertex 3's nearest target vertex is
// over 10 away, beyond the threshold of 5, so it takes the mean of its ring, vertices 1
// and 2: 2.5. Part two, far off, keeps no match and no vertex of it moves.
TEST(AlignNonRigidStep, UnmatchedVerticesTakeTheirRingsMeanAndSmoothingAveragesTheNRing)
{
  TMeshSurface source, target;
  BuildMesh(
      source,
      {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {100, 0, 0}, {110, 0, 0}, {100, 10, 0}},
      {{0, 1, 2}, {1, 3, 2}, {4, 5, 6}});
  BuildMesh(target, {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}}, {});
  const struct {
    int32_t alpha;
    std::vector<float> z;  // of vertices 0 to 3; vertices 4 to 6 stay at 0
    double msd, aveDist;
  } cases[] = {
      // Unsmoothed: (1 + 4 + 9 + 6.25) / 4 and (1 + 2 + 3 + 2.5) / 4.
      {0, {1, 2, 3, 2.5f}, 5.0625, 2.125},
      // One pass over the one-rings with the vertex itself: {0, 1, 2} gives 2, {1, 0, 2, 3}
      // and {2, 0, 1, 3} give 8.5 / 4, {3, 1, 2} gives 7.5 / 3.
      {1, {2, 2.125f, 2.125f, 2.5f}, (4 + 2 * 2.125 * 2.125 + 6.25) / 4, 8.75 / 4},
  };
  for (const auto& c : cases) {
    const TAlignStepSettings s{.alignMode = mamNonRigid,
                               .alpha = c.alpha,
                               .ring = 1,
                               .hardThreshold = 5,
                               .matchingOpt = amPoint,
                               .searchExact = 2};
    const auto copy = MeshWorkCopy(target, AlignTargetTree(s));
    const TAlignStepInput in{.source = &source, .target = copy.get(), .digitizedPoints = {}};
    const TAlignStepResult r = AlignNonRigid(in, s, {});
    EXPECT_TRUE(MatrixIsIdentity4x4D(r.theMatrix));
    EXPECT_EQ(r.ptCountS, 7);
    EXPECT_NEAR(r.MSD, c.msd, 1e-6) << c.alpha;
    EXPECT_NEAR(r.AveDist, c.aveDist, 1e-6) << c.alpha;
    ASSERT_EQ(r.movedVertices.size(), 7u);
    for (size_t v = 0; v < 7; ++v) {
      const TMeshVertex& before = source.vertices[v];
      const TMeshVertexCoordsNorms& after = r.movedVertices[v];
      EXPECT_EQ(after.x, before.x) << v;
      EXPECT_EQ(after.y, before.y) << v;
      EXPECT_EQ(after.z, v < 4 ? c.z[v] : 0.0f) << "vertex " << v << ", alpha " << c.alpha;
    }
  }
}

TEST(AlignTrimming, TheOverlapCutIsTheQuantileRoundedHalfToEven)
{
  std::vector<float> d(100);
  for (size_t i = 0; i < d.size(); ++i) d[i] = float(99 - i);
  EXPECT_EQ(OverlapCut(d, 0.5f), 50.0f) << "index round(49.5) = 50";
  EXPECT_EQ(OverlapCut(d, 0.0f), 0.0f);
  EXPECT_EQ(OverlapCut(d, 1.0f), 99.0f);
  const std::vector<float> four{3, 1, 2, 0};
  EXPECT_EQ(OverlapCut(four, 0.5f), 2.0f) << "index round(1.5) = 2";
  // Unmatched vertices (-1) count in the quantile: with 51 of 101 unmatched the cut falls
  // on -1 and keeps no pair.
  std::vector<float> mostlyUnmatched(101, -1.0f);
  for (size_t i = 0; i < 50; ++i) mostlyUnmatched[2 * i] = float(i + 1);
  EXPECT_EQ(OverlapCut(mostlyUnmatched, 0.5f), -1.0f);
  EXPECT_FALSE(PairKept(1.0f, -1.0f, 0));
}

TEST(AlignTrimming, TheThresholdIsALengthInEveryMode)
{
  // Target vertices at the corners; the source points lie 0, 0, 19 and 21 from them.
  TMeshSurface target, source;
  target.SetVerticesLength(4);
  source.SetVerticesLength(4);
  const vector3 corners[4] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}};
  const vector3 points[4] = {{0, 100, 0}, {0, 0, 100}, {19, 0, 0}, {100, 21, 0}};
  for (size_t i = 0; i < 4; ++i) {
    target.vertices[i].x = corners[i][0], target.vertices[i].y = corners[i][1], target.vertices[i].z = corners[i][2];
    source.vertices[i].x = points[i][0], source.vertices[i].y = points[i][1], source.vertices[i].z = points[i][2];
    target.isoLinePoints.push_back(corners[i]);
    source.isoLinePoints.push_back(points[i]);
  }
  for (TMeshAlignMode mode : {mamRigid, mamIsoPoints, mamDigPoints}) {
    const TAlignStepSettings s{.alignMode = mode, .hardThreshold = 20, .ptCountS = 4, .searchExact = 2};
    const auto copy = MeshWorkCopy(target, AlignTargetTree(s));
    TAlignStepInput in{.source = &source, .target = copy.get(), .digitizedPoints = {}};
    for (const vector3& p : points) in.digitizedPoints.push_back({p[0], p[1], p[2]});
    const TAlignStepResult r = mode == mamRigid       ? AlignRigid(in, s, {})
                               : mode == mamIsoPoints ? AlignIsoPoints(in, s, {})
                                                      : AlignDigitizedPoints(in, s, {});
    EXPECT_EQ(r.ptCountS, 3) << "mode " << mode << ": the pair 21 apart is dropped, the one 19 apart kept";
  }
}

TEST(AlignStopping, AStoppedOrFailedStepIsNeverUsable)
{
  TMeshSurface target;
  LoadCompareMesh(target, "shell");
  const auto copy = MeshWorkCopy(target, TWorkTree::Vertices);
  const TAlignStepInput in{.source = copy.get(), .target = copy.get(), .digitizedPoints = {}};
  std::stop_source stopped;
  stopped.request_stop();
  for (TMeshAlignMode mode : {mamRigid, mamNonRigid}) {
    const TAlignStepSettings s{.alignMode = mode, .ptCountS = 100};
    const TAlignStepResult r = mode == mamRigid ? AlignRigid(in, s, stopped.get_token())
                                                : AlignNonRigid(in, s, stopped.get_token());
    EXPECT_TRUE(r.terminatedFlag);
    EXPECT_FALSE(r.Usable()) << "a stopped step is never taken as the best";
    EXPECT_TRUE(MatrixIsIdentity4x4D(r.theMatrix));
    EXPECT_TRUE(r.movedVertices.empty());
  }
  const TAlignStepResult none = AlignRigid(in, {.ptCountS = 100, .matchingOpt = 7}, {});
  EXPECT_FALSE(none.terminatedFlag);
  EXPECT_EQ(none.MSD, double(MissingDistance)) << "nothing matched";
  EXPECT_FALSE(none.Usable());
}

// A flat 5 x 5 grid (step 10) as the target and the same grid 1 above it as the source:
// every source vertex lies over its own target vertex.
class AlignSampling : public ::testing::Test {
protected:
  void SetUp() override
  {
    BuildHeightField(target_, 5, 5, 0, 0, 10, [](double) { return 0.0; });
    BuildHeightField(source_, 5, 5, 0, 0, 10, [](double) { return 1.0; });
  }
  TAlignStepResult Rigid(const TAlignStepSettings& s, int32_t group = 1)
  {
    const auto copy = MeshWorkCopy(target_, AlignTargetTree(s));
    const TAlignStepInput in{.source = &source_, .target = copy.get(), .digitizedPoints = {},
                             .selectionGroup = group};
    return AlignRigid(in, s, {});
  }
  TAlignStepResult Points(const TAlignStepSettings& s, const TVd3Array& points)
  {
    const auto copy = MeshWorkCopy(target_, AlignTargetTree(s));
    const TAlignStepInput in{.target = copy.get(), .digitizedPoints = points};
    return AlignDigitizedPoints(in, s, {});
  }
  TMeshSurface target_, source_;
};

// With selectedOnly the sample is the corners of the triangles of the active group (the
// group byte's low five bits), in ascending order when every one is taken; a group no
// triangle is in leaves every vertex a candidate.
TEST_F(AlignSampling, SelectedOnlySamplesTheCornersOfTheActiveGroup)
{
  source_.groupingTris.assign(size_t(source_.TriangleCount()), 0);
  source_.groupingTris[0] = 1;  // corners 0, 1, 6
  source_.groupingTris[1] = 32 + 1;  // corners 0, 6, 5
  source_.groupingTris[2] = 2;
  const TAlignStepSettings s{.ptCountS = 100, .searchExact = 2, .selectedOnly = true};
  const TAlignStepResult r = Rigid(s);
  ASSERT_EQ(r.thePoints.size(), 4u);
  const int32_t corners[] = {0, 1, 5, 6};
  for (size_t i = 0; i < 4; ++i) {
    const TMeshVertex& v = source_.vertices[size_t(corners[i])];
    EXPECT_EQ(r.thePoints[i], (vectord3{v.x, v.y, v.z})) << i;
  }
  EXPECT_EQ(Rigid(s, 5).thePoints.size(), 25u) << "no triangle in group 5: every vertex";
  EXPECT_EQ(Rigid({.ptCountS = 100, .searchExact = 2}).thePoints.size(), 25u);
}

// excludeOverhang never matches on the open border: a nearest vertex on it, or a closest
// surface point on an open edge or a border corner, leaves the sample unmatched; with
// nothing matched the step is the identity with no pairs and no usable distance.
TEST_F(AlignSampling, OverhangsAreNeverMatched)
{
  for (const int32_t matching : {amPoint, amNormalPlane}) {
    SCOPED_TRACE(matching);
    const TAlignStepSettings all{.ptCountS = 100, .matchingOpt = matching, .searchExact = 2};
    TAlignStepSettings inner = all;
    inner.excludeOverhang = true;
    EXPECT_EQ(Rigid(all).ptCountS, 25);
    EXPECT_EQ(Rigid(inner).ptCountS, 9) << "the 3 x 3 vertices off the border";
  }
  TAlignStepSettings surface{.matchingOpt = amMeshSurface, .excludeOverhang = true};
  // Beside an open edge, beside a border corner, over the middle of the grid.
  const TAlignStepResult mixed = Points(surface, {{5, -3, 1}, {-2, -2, 1}, {17, 13, 1}});
  EXPECT_EQ(mixed.ptCountS, 1);
  ASSERT_EQ(mixed.theDistances.size(), 1u);
  const TVd3Array outside{{5, -3, 1}, {43, 25, 1}, {43, 43, 1}};
  const TAlignStepResult border = Points(surface, outside);
  EXPECT_EQ(border.ptCountS, 0);
  EXPECT_EQ(border.MSD, double(MissingDistance));
  EXPECT_TRUE(MatrixIsIdentity4x4D(border.theMatrix));
  surface.excludeOverhang = false;
  EXPECT_EQ(Points(surface, outside).ptCountS, 3);
}

TEST(AlignLinks, AStepWhoseSourceWentChangesNothing)
{
  TMeshSurface target;
  LoadCompareMesh(target, "blob");
  auto source = std::make_unique<TMeshSurface>();
  LoadCompareMesh(*source, "shell");
  TMyAlignThread step(*source, target, {.alignMode = mamNonRigid, .matchingOpt = amMeshSurface});
  step.Start();
  source.reset();
  step.WaitFor();
  EXPECT_EQ(step.theSource.get(), nullptr);
  EXPECT_FALSE(step.ApplyNonRigid());
  EXPECT_GT(step.Result().MSD, 0.0) << "the step ran on its own copy";
}

}  // namespace
