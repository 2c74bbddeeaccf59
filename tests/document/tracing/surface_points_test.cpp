/*
 * Checks how points and curves of a template or dataset move onto curves, meshes and isosurfaces,
 * by projection and by stepwise relocation. A plane and a sphere given by formulas act as the
 * surfaces, so expected positions can be worked out by hand. The tests build a template, often
 * with a dataset on it, make the call and compare return code, coordinates and the Dirty mark.
 * Position, mode and curve lists run in parallel: entry i of each describes the same point, with
 * mode 0 for fixed, 1 for curve and 2 for surface.
 */
#include <cmath>
#include <limits>
#include <stdexcept>
#include <stop_token>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/patient/record_types.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "shape_records.h"
#include "support/nan_value.h"

namespace {

// The plane z = 0 as a mesh: every closest point drops z. A direction with a negative z
// faces no triangle. Records the directions it was asked with.
class TPlaneMeshRecording : public TGenericRecord, public TMeshSurfaceProjector {
public:
  explicit TPlaneMeshRecording(float edge = 2) : edge_(edge) {}
  bool ClosestToPtNN(const vectord3& p, const vectord3& dir, vectord3& closest) override
  {
    directions.push_back(dir);
    // NaN in the first component means that no direction was given, and such a query is accepted
    // whatever the other components hold.
    if (!std::isnan(dir[0]) && dir[2] < 0) return false;
    closest = {p[0], p[1], 0};
    return true;
  }
  vectord3 ClosestToPt(const vectord3& p) override { return {p[0], p[1], 0}; }
  float AverageTriangleSize() override { return edge_; }

  std::vector<vectord3> directions;

private:
  float edge_;
};

// The sphere of radius 5 about the origin as an isosurface, met only from points within
// 10 of it.
class TSphereVolume : public TGenericRecord, public TIsosurfaceProjector {
public:
  bool ClosestToPt(const vectord3& p, vectord3& found) override
  {
    const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    // The centre has no single closest point, and r = 0 would divide by zero below. The other test
    // measures the distance from the surface: a point at r = 8 is 3 away and is found, one at r =
    // 40 is 35 away and is not.
    if (r == 0 || std::abs(r - 5) > 10) return false;
    found = {p[0] * 5 / r, p[1] * 5 / r, p[2] * 5 / r};
    return true;
  }
};

const TRows kLineRows = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};

std::array<double, 3> Coords(TDigPoint& p)
{
  return {p.GetX(), p.GetY(), p.GetZ()};
}

void ExpectAt(TDigPoint& p, const std::array<double, 3>& at)
{
  EXPECT_TRUE(p.GetValid());
  for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(Coords(p)[c], at[c], 1e-6) << "coordinate " << c;
}

TEST(ProjectPoints, CurveModeMovesValidPointsToTheClosestCurvePoint)
{
  auto t = MakeShapeTemplate({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{}});
  auto d = MakeShapeDataset(*t, {{3, 4, 0}, {3, 4, 0}, {3, 4, 0}, {kNaN, 0, 0}, {12, -2, 1}},
                            {kLineRows});
  // The curves passed to the call are elements of the template, which was built with an empty
  // curve, so the dataset's line is transferred first.
  d->TransferTo();
  TXRayElement* curve = t->DigSnakeAt(0);
  const std::vector<TXRayElement*> curves = {curve, nullptr, curve, curve, curve};
  ASSERT_EQ(d->ProjectPoints({0, 1, 2, 3, 4}, {1, 1, 0, 1, 1}, curves, nullptr), 0);
  ExpectAt(*d->Points[0], {3, 0, 0});
  ExpectAt(*d->Points[1], {3, 4, 0});  // no curve
  ExpectAt(*d->Points[2], {3, 4, 0});  // fixed
  EXPECT_FALSE(d->Points[3]->GetValid());
  ExpectAt(*d->Points[4], {10, 0, 0});  // beyond the end: the end
  // The new positions reached the template and the record is marked changed.
  ExpectAt(*t->DigPointAt(0), {3, 0, 0});
  EXPECT_TRUE(d->Dirty);
}

TEST(ProjectPoints, SurfaceModeOnMeshesVolumesAndOtherRecords)
{
  TPlaneMeshRecording mesh;
  TSphereVolume volume;
  TGenericRecord image;
  struct TCase {
    const char* what;
    TRadChild* surface;
    std::array<double, 3> from, to;
    bool withDirection = false;
  };
  const TCase cases[] = {
      {"mesh without direction", &mesh, {1, 2, 3}, {1, 2, 0}},
      {"mesh along the landmark's surface direction", &mesh, {1, 2, 3}, {1, 2, 0}, true},
      {"volume isosurface found", &volume, {0, 3, 4}, {0, 3, 4}},
      {"volume isosurface found outward", &volume, {0, 0, 8}, {0, 0, 5}},
      {"volume isosurface beyond the search", &volume, {0, 0, 40}, {0, 0, 40}},
      {"record that is no surface", &image, {1, 2, 3}, {1, 2, 3}},
      {"no record", nullptr, {1, 2, 3}, {1, 2, 3}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.what);
    mesh.directions.clear();
    // Points 1 and 2 serve only as ends of the direction: from (0, 0, 0) to (0, 0, 4), which
    // reaches the mesh as the unit vector (0, 0, 1).
    auto t = MakeShapeTemplate({k.from, {0, 0, 0}, {0, 0, 4}}, {});
    if (k.withDirection) {
      t->DigPointAt(0)->surfDir1 = t->DigPointAt(1);
      t->DigPointAt(0)->surfDir2 = t->DigPointAt(2);
    }
    // Runs on the template itself, without a dataset. The result is 0 in every case, also where no
    // surface is given or nothing is found; only the unchanged position tells the difference.
    ASSERT_EQ(t->ProjectPoints({0}, {2}, {nullptr}, k.surface), 0);
    ExpectAt(*t->DigPointAt(0), k.to);
    if (k.surface == &mesh) {
      ASSERT_EQ(mesh.directions.size(), 1u);
      const vectord3 dir = mesh.directions[0];
      if (k.withDirection) {
        EXPECT_EQ(dir, (vectord3{0, 0, 1}));
      } else {
        EXPECT_TRUE(std::isnan(dir[0]));
      }
    }
  }
}

TEST(ProjectPoints, PointFacingNoTriangleStays)
{
  TPlaneMeshRecording mesh;
  auto t = MakeShapeTemplate({{1, 2, 3}, {0, 0, 4}, {0, 0, 0}}, {});
  // The ends are swapped compared with the test above: from (0, 0, 4) to (0, 0, 0) the direction
  // has a negative z, which the plane refuses.
  t->DigPointAt(0)->surfDir1 = t->DigPointAt(1);
  t->DigPointAt(0)->surfDir2 = t->DigPointAt(2);
  ASSERT_EQ(t->ProjectPoints({0}, {2}, {nullptr}, &mesh), 0);
  ExpectAt(*t->DigPointAt(0), {1, 2, 3});
}

TEST(ProjectPoints, WorkerReportsProgressAndStopsBeforeTheNextEntry)
{
  TPlaneMeshRecording mesh;
  TRows rows(6, {1, 1, 1});
  auto t = MakeShapeTemplate(rows, {});
  auto d = MakeShapeDataset(*t, rows);
  std::stop_source stop;
  std::vector<std::pair<int32_t, int32_t>> reports;
  const auto progress = [&](int32_t stage, int32_t value) {
    reports.emplace_back(stage, value);
    // Asks to stop from inside the report for entry 3. That entry is still projected, so points 0
    // to 3 land at z = 0 while 4 and 5 keep z = 1.
    if (stage == 2 && value == 3) stop.request_stop();
  };
  const std::vector<TXRayElement*> none(6, nullptr);
  ASSERT_EQ(d->ProjectPoints({0, 1, 2, 3, 4, 5}, {2, 2, 2, 2, 2, 2}, none, &mesh, progress,
                             stop.get_token()),
            0);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(d->Points[i]->GetZ(), i <= 3 ? 0 : 1) << i;
  // Stage 1 carries the number of entries, stage 2 the entry index, and the closing stage 3 is
  // reported after a stop too.
  const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 6}, {2, 0}, {2, 1},
                                                             {2, 2}, {2, 3}, {3, 0}};
  EXPECT_EQ(reports, expected);
  // A stopped run still returns 0 and marks the record, since the four moved points are kept.
  EXPECT_TRUE(d->Dirty);
}

TEST(ProjectPoints, BadPositionsChangeNothing)
{
  TPlaneMeshRecording mesh;
  auto t = MakeShapeTemplate({{1, 1, 1}, {2, 2, 2}}, {});
  auto d = MakeShapeDataset(*t, {{1, 1, 1}, {2, 2, 2}});
  const auto before = PointSnapshot(*d);
  // Position 0 is good and 2 is past the end. The snapshot must still match afterwards, so a bad
  // entry has to be noticed before the good one ahead of it is moved.
  EXPECT_THROW(d->ProjectPoints({0, 2}, {2, 2}, {nullptr, nullptr}, &mesh), std::out_of_range);
  EXPECT_THROW(d->ProjectPoints({0, 1}, {2}, {nullptr, nullptr}, &mesh), std::out_of_range);
  EXPECT_THROW(d->ProjectPoints({-1}, {2}, {nullptr}, &mesh), std::out_of_range);
  EXPECT_EQ(PointSnapshot(*d), before);
  EXPECT_FALSE(d->Dirty);
}

TEST(ProjectPoints, SlidingGroupUsesItsModesAndCurves)
{
  TPlaneMeshRecording mesh;
  auto t = MakeShapeTemplate({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{}});
  auto d = MakeShapeDataset(*t, {{3, 4, 2}, {6, 5, 2}, {7, 7, 7}}, {kLineRows});
  d->TransferTo();
  TXRSlidingGroup group;
  // Modes and curves follow the order of adding, not the order of landmarks: mode 0 belongs to
  // point 2, mode 1 with the curve to point 0, mode 2 to point 1.
  group.AddPoint(t->DigPointAt(2));
  group.AddPoint(t->DigPointAt(0));
  group.AddPoint(t->DigPointAt(1));
  group.slidingModes = {0, 1, 2};
  group.slidingCurves = {nullptr, t->DigSnakeAt(0), nullptr};
  ASSERT_EQ(d->ProjectPoints(group, &mesh), 0);
  ExpectAt(*d->Points[0], {3, 0, 0});
  ExpectAt(*d->Points[1], {6, 5, 0});
  ExpectAt(*d->Points[2], {7, 7, 7});
}

TEST(ProjectPoints, GroupOfInvalidPointsStillMarksTheRecordAndEmptyGroupDoesNothing)
{
  TPlaneMeshRecording mesh;
  auto t = MakeShapeTemplate({{0, 0, 0}}, {});
  auto d = MakeShapeDataset(*t, {{kNaN, 0, 0}});
  TXRSlidingGroup group;
  ASSERT_EQ(d->ProjectPoints(group, &mesh), 0);
  EXPECT_FALSE(d->Dirty);
  group.AddPoint(t->DigPointAt(0));
  group.slidingModes = {2};
  // The only point has no valid position, so nothing can move, yet the record is marked because
  // the group was not empty.
  ASSERT_EQ(d->ProjectPoints(group, &mesh), 0);
  EXPECT_FALSE(d->Points[0]->GetValid());
  EXPECT_TRUE(d->Dirty);
}

TEST(RelocatePoints, StepsHalfAnEdgeAlongTheDirectionOntoTheMesh)
{
  // L0 is repelled from L2 (direction +x), L1 has no reference and no direction.
  TPlaneMeshRecording mesh(3);
  // Half of the edge length 3 is 1.5, so L0 goes from x = 1 to 2.5, directly away from L2 at x =
  // 0.
  const TRows rows = {{1, 1, 0}, {4, 4, 0}, {0, 1, 0}};
  auto t = MakeShapeTemplate(rows, {});
  t->DigPointAt(0)->refineKind = 2;
  t->DigPointAt(0)->refineP1 = t->DigPointAt(2);
  t->DigPointAt(1)->refineKind = 2;
  auto d = MakeShapeDataset(*t, rows);
  // The flags start as the opposite of the expected result, which shows that both entries are
  // written, the false one too.
  T1DBooleanArray moved = {false, true};
  ASSERT_EQ(d->RelocatePoints({0, 1}, moved, &mesh), 0);
  EXPECT_EQ(moved, (T1DBooleanArray{true, false}));
  ExpectAt(*d->Points[0], {2.5, 1, 0});
  ExpectAt(*d->Points[1], {4, 4, 0});
  EXPECT_TRUE(d->Dirty);

  TSphereVolume volume;
  EXPECT_EQ(d->RelocatePoints({0, 1}, moved, &volume), -1);
  EXPECT_EQ(d->RelocatePoints({0, 1}, moved, nullptr), -1);
  ExpectAt(*d->Points[0], {2.5, 1, 0});
  T1DBooleanArray tooShort = {false};
  EXPECT_THROW(d->RelocatePoints({0, 1}, tooShort, &mesh), std::out_of_range);
}

TEST(RelocateCurves, LoopConstrictionTightensAClosedCurveOnTheMesh)
{
  // A square of half-side 1 lifted to z = 2 over the plane, steps of at most 0.5: three
  // steps of 0.5 towards the centre (each 0.5 / sqrt 2 per coordinate) take the half-side
  // to 1 - 1.5 / sqrt 2 = -0.0607; from then on the full pull flips the square through the
  // centre at every step, so the 50 iterations end on the side they started.
  TPlaneMeshRecording mesh(1);
  auto t = MakeShapeTemplate({}, {{}, {}});
  t->DigSnakeAt(0)->isClosed = true;
  t->DigSnakeAt(0)->relocateKind = 2;
  t->DigSnakeAt(1)->relocateKind = 2;  // open: left as it is
  t->RebuildWorkingCopies();
  const TRows square = {{1, 1, 2}, {-1, 1, 2}, {-1, -1, 2}, {1, -1, 2}};
  auto d = MakeShapeDataset(*t, {}, {square, square});
  d->TransferTo();
  ASSERT_EQ(d->RelocateCurves({0, 1}, &mesh), 0);
  // Of the 50 iterations 3 shrink the square and 47 flip it. An odd number of flips turns -0.0607
  // into +0.0607, hence the absolute value.
  const double a = std::abs(1 - 1.5 / std::sqrt(2.0));
  const TRows expected = {{a, a, 0}, {-a, a, 0}, {-a, -a, 0}, {a, -a, 0}};
  ASSERT_EQ(d->Snakes[0]->activePoints.size(), 4u);
  for (size_t j = 0; j < 4; ++j) {
    TXROwnedPoint& p = *d->Snakes[0]->activePoints[j];
    EXPECT_NEAR(p.GetX(), expected[j][0], 1e-9) << j;
    EXPECT_NEAR(p.GetY(), expected[j][1], 1e-9) << j;
    EXPECT_NEAR(p.GetZ(), 0, 1e-12) << j;
    EXPECT_EQ(d->Snakes[1]->activePoints[j]->GetZ(), 2) << j;
  }
  EXPECT_TRUE(d->Dirty);
  EXPECT_THROW(d->RelocateCurves({2}, &mesh), std::out_of_range);
}

TEST(RelocateCurves, CurveRelocationNeedsTheRightRecord)
{
  TPlaneMeshRecording mesh;
  TGenericRecord other;
  auto t = MakeShapeTemplate({}, {{}});
  TDigSnake& c = *t->DigSnakeAt(0);
  TraceRows(c, {{0, 0, 1}, {1, 0, 1}});
  c.isClosed = true;
  c.relocateKind = 2;
  EXPECT_EQ(c.RelocatePoints(*t, &mesh), -1);  // fewer than three vertices
  TraceRows(c, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  EXPECT_EQ(c.RelocatePoints(*t, &other), -2);
  c.relocateKind = 1;
  // Whether a record fits depends on the kind: the mesh that suits kind 2 gives -2 for kind 1.
  EXPECT_EQ(c.RelocatePoints(*t, &mesh), -2);
  c.relocateKind = 0;
  EXPECT_EQ(c.RelocatePoints(*t, &mesh), 0);
  // Still at z = 1: with kind 0 the call succeeds without touching this vertex, and the refused
  // calls before it left it alone too.
  EXPECT_EQ(c.activePoints[0]->GetZ(), 1);
}

}  // namespace
