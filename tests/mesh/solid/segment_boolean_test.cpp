// Booleans by segment classification: crossing spheres against OpenSCAD's booleans of the
// same meshes (volumes by VTK's vtkMassProperties, tests/data/mesh/solid/references.txt),
// crossing boxes against the same references, boxes that do not cross against volumes by
// hand.

#include "mesh/solid/segment_boolean.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/solid/solid_fixtures.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

struct TSegmentSettings {
  TSegmentSettings(double seam, bool selectOnly)
      : width(IntersectSeamWidth), only(IntersectSelectOnly), active(ActiveSelection)
  {
    IntersectSeamWidth = seam;
    IntersectSelectOnly = selectOnly;
    ActiveSelection = 4;
  }
  ~TSegmentSettings()
  {
    IntersectSeamWidth = width;
    IntersectSelectOnly = only;
    ActiveSelection = active;
  }
  double width;
  bool only;
  int32_t active;
};

// The crossing spheres of the boolean fixtures (radius about 100, crossing loop about 500
// long).
void CrossingSpheres(TMeshSurface& a, TMeshSurface& b)
{
  LoadSolidOff(a, "spheres_a");
  LoadSolidOff(b, "spheres_b");
}

using TBooleanRun = bool (*)(TMeshSurface&, const TMeshSurface&, int32_t);
bool SegmentRunWithGauge(TMeshSurface& a, const TMeshSurface& b, int32_t mode)
{
  return BooleanMeshUnion(a, b, mode, nullptr);
}
const TBooleanRun SegmentRuns[] = {SegmentRunWithGauge, SDFBooleanMesh};

// Records the positions shown and presses Stop once the bar reaches stopAt.
class TSegmentGauge : public TProgressGauge {
public:
  int32_t Position() const override { return position; }
  void SetPosition(int32_t p) override
  {
    positions.push_back(p);
    position = p;
    if (p >= stopAt) LongProcessStop = true;
  }
  int32_t Max() const override { return max; }
  void SetMax(int32_t m) override { max = m; }
  int32_t position = 0, max = 0, stopAt = 1 << 30;
  std::vector<int32_t> positions;
};

struct TSegmentReference {
  double volume = 0;
  int32_t parts = 0;
};

// The reference volume and part count of a fixture pair's boolean
// (tests/data/mesh/solid/references.txt).
TSegmentReference SegmentReference(const std::string& name, int32_t mode)
{
  const char* operations[] = {"union", "difference", "intersection"};
  std::ifstream in(MORVANE_TEST_DATA "/mesh/solid/references.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string fixture, operation;
    double volume = 0, length = 0;
    int32_t parts = 0;
    if (row >> fixture >> operation >> volume >> length >> parts && fixture == name &&
        operation == operations[mode])
      return {volume, parts};
  }
  return {};
}

}  // namespace

// One closed part each; the band (a seam of 2 along the loop) is zipped shut and its flips
// bend the surface a little, so the volume is within 2e-3 of the exact one.
TEST(SegmentBoolean, CrossingSpheresGiveClosedResultsOfTheReferenceVolumes)
{
  const TSegmentSettings settings(2.0, false);
  const double expected[] = {4918759.802, 2860668.208, 1210031.777};
  for (const TBooleanRun run : SegmentRuns)
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(mode);
      TMeshSurface a, b;
      CrossingSpheres(a, b);
      ASSERT_TRUE(run(a, b, mode));
      EXPECT_EQ(OpenHalfEdges(a), 0);
      EXPECT_EQ(Components(a), 1);
      EXPECT_NEAR(SignedVolume(a) / expected[mode], 1.0, 2e-3);
      for (uint8_t g : a.groupingTris) EXPECT_EQ(g & 0xE0, 0);
    }
}

// Surfaces that do not cross: each piece is wholly outside or inside the other.
TEST(SegmentBoolean, PiecesThatDoNotCrossAreKeptOrDroppedWhole)
{
  const TSegmentSettings settings(0.5, false);
  struct TCase {
    vectord3 lo, hi;
    double volume[4];
  };
  // B apart from A, and B inside A (a difference leaves B as a cavity; mode 3 keeps all).
  const TCase cases[] = {{{20, 0, 0}, {30, 10, 10}, {2000, 1000, 0, 2000}},
                         {{2, 2, 2}, {4, 4, 4}, {1000, 992, 8, 1008}}};
  for (const TCase& c : cases)
    for (int32_t mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE(mode);
      TMeshSurface a, b;
      BuildBox(a, {0, 0, 0}, {10, 10, 10});
      BuildBox(b, c.lo, c.hi);
      ASSERT_TRUE(BooleanMeshUnion(a, b, mode, nullptr));
      EXPECT_NEAR(SignedVolume(a), c.volume[mode], 1e-6);
      EXPECT_EQ(OpenHalfEdges(a), 0);
    }
}

TEST(SegmentBoolean, SelectOnlyRefinesAndSelectsTheBandWithoutDeleting)
{
  const TSegmentSettings settings(2.0, true);
  for (const int32_t mode : {0, 1}) {
    TMeshSurface a, b;
    CrossingSpheres(a, b);
    const double va = SignedVolume(a), vb = SignedVolume(b);
    for (uint8_t& g : a.groupingTris) g = 2;
    ASSERT_TRUE(BooleanMeshUnion(a, b, mode, nullptr));
    EXPECT_EQ(OpenHalfEdges(a), 0);
    EXPECT_EQ(Components(a), 2);
    // Both spheres stay (the flips in the band move them a little); a difference turns B
    // inside out first.
    EXPECT_NEAR(SignedVolume(a), mode == 1 ? va - vb : va + vb, 1e-3 * va);
    int32_t selected = 0;
    for (uint8_t g : a.groupingTris) {
      EXPECT_TRUE(g == 4 || g == 2 || g == 0) << int(g);
      selected += g == 4;
    }
    EXPECT_GT(selected, 0);
    EXPECT_GT(a.TriangleCount(), 24 + selected / 2) << "the band was refined";
  }
  // The other form turns nothing.
  TMeshSurface a, b;
  CrossingSpheres(a, b);
  const double va = SignedVolume(a), vb = SignedVolume(b);
  ASSERT_TRUE(SDFBooleanMesh(a, b, 1));
  EXPECT_NEAR(SignedVolume(a), va + vb, 1e-3 * va);
}

TEST(SegmentBoolean, ItselfOrAStopLeavesTheMeshAsItWas)
{
  const TSegmentSettings settings(2.0, false);
  TMeshSurface a, b, before;
  CrossingSpheres(a, b);
  before.CopyDataFrom(a);
  EXPECT_TRUE(BooleanMeshUnion(a, a, 0, nullptr));
  EXPECT_TRUE(SDFBooleanMesh(a, a, 0));
  EXPECT_TRUE(SameGeometry(a, before));
  LongProcessStop = true;
  const bool ran = SDFBooleanMesh(a, b, 0);
  LongProcessStop = false;
  EXPECT_FALSE(ran);
  EXPECT_TRUE(SameGeometry(a, before));
}

// The gauge runs from 0 of 100 one stage at a time; a Stop part-way (here after the
// appending and the first refinement) puts the mesh back as it was.
TEST(SegmentBoolean, GaugeStepsThroughTheStagesAndAStopPartWayPutsTheMeshBack)
{
  const TSegmentSettings settings(2.0, false);
  TMeshSurface a, b, before;
  CrossingSpheres(a, b);
  before.CopyDataFrom(a);
  TSegmentGauge gauge;
  ASSERT_TRUE(a.BooleanMeshUnion(b, 0, &gauge));
  EXPECT_EQ(gauge.max, 100);
  ASSERT_FALSE(gauge.positions.empty());
  EXPECT_EQ(gauge.positions.front(), 0);
  // A step shows the next position and settles on it (ProgressBarStep).
  for (size_t i = 2; i < gauge.positions.size(); ++i)
    EXPECT_GE(gauge.positions[i], gauge.positions[i - 2]);
  EXPECT_GT(gauge.position, 10);
  EXPECT_LE(gauge.position, 100);

  TMeshSurface c;
  c.CopyDataFrom(before);
  TSegmentGauge stopping;
  stopping.stopAt = 5;
  const bool ran = BooleanMeshUnion(c, b, 0, &stopping);
  LongProcessStop = false;
  EXPECT_FALSE(ran);
  EXPECT_TRUE(SameGeometry(c, before));
}

// The member forms forward to the same operation.
TEST(SegmentBoolean, MembersForward)
{
  const TSegmentSettings settings(2.0, false);
  TMeshSurface a, b;
  CrossingSpheres(a, b);
  ASSERT_TRUE(a.SDFBooleanMesh(b, 2));
  EXPECT_NEAR(SignedVolume(a) / 1210031.777, 1.0, 2e-3);
}

// Crossing boxes (and a cylinder through a box) at the spheres' seam width: the refinement
// keeps the boxes' creases, so the results meet the reference volumes as the spheres do,
// closed and in the reference's number of parts. The zip's flips cut a little off the new
// crease along the crossing: the cylinder's difference, with two crossing loops, loses
// 3e-3.
TEST(SegmentBoolean, CrossingBoxesGiveClosedResultsOfTheReferenceVolumes)
{
  const TSegmentSettings settings(2.0, false);
  for (const char* name : {"cubes", "cylinder_cube"})
    for (int32_t mode = 0; mode < 3; ++mode) {
      const double tolerance = std::string(name) == "cylinder_cube" && mode == 1 ? 3.5e-3 : 2e-3;
      SCOPED_TRACE(std::string(name) + " " + std::to_string(mode));
      const TSegmentReference ref = SegmentReference(name, mode);
      ASSERT_GT(ref.volume, 0);
      TMeshSurface a, b;
      LoadSolidOff(a, std::string(name) + "_a");
      LoadSolidOff(b, std::string(name) + "_b");
      ASSERT_TRUE(BooleanMeshUnion(a, b, mode, nullptr));
      EXPECT_EQ(OpenHalfEdges(a), 0);
      EXPECT_EQ(Components(a), ref.parts);
      EXPECT_NEAR(SignedVolume(a) / ref.volume, 1.0, tolerance);
    }
}

// Seam widths at which the cube pair used to stay open (0.5, 1 and 4) or where a band
// border touched itself at a vertex (0.8): closed and one piece. The zip's own flips cut a
// little off the new crease along the crossing, hence the wider volume tolerance.
TEST(SegmentBoolean, CrossingCubesCloseAtOtherSeamWidths)
{
  for (const double seam : {0.5, 0.8, 1.0, 4.0})
    for (int32_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::to_string(seam) + " " + std::to_string(mode));
      const TSegmentSettings settings(seam, false);
      TMeshSurface a, b;
      LoadSolidOff(a, "cubes_a");
      LoadSolidOff(b, "cubes_b");
      ASSERT_TRUE(SDFBooleanMesh(a, b, mode));
      EXPECT_EQ(OpenHalfEdges(a), 0);
      EXPECT_EQ(Components(a), 1);
      EXPECT_NEAR(SignedVolume(a) / SegmentReference("cubes", mode).volume, 1.0, 5e-3);
    }
}
