// Zipping two holes of one mesh into a band of triangles.

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "mesh/holes/hole_fixtures.h"
#include "mesh/model/mesh_settings.h"

namespace {

// Two triangles facing away from each other, one unit apart: zipped, they close into a
// prism of base area 1/2 and height 1 (volume 1/2, reported in thousandths).
TEST(HoleZip, TwoTriangularHolesCloseIntoAPrism)
{
  TMeshSurface caps;
  BuildMesh(caps, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
            {{0, 2, 1}, {3, 4, 5}});
  ASSERT_EQ(caps.DetectHoles(0), 2);
  EXPECT_TRUE(caps.ZipNarrowGap(0, 1, false));
  EXPECT_EQ(caps.TriangleCount(), 8) << "P + Q = 6 new triangles";
  EXPECT_EQ(caps.vertices.size(), 6u);
  EXPECT_EQ(OpenHalfEdges(caps), 0);
  EXPECT_NEAR(caps.MeshVolume(), 0.5 * 0.001, 1e-9);
  EXPECT_TRUE(caps.meshHoles.empty()) << "the list is stale and forgotten";
}

// A triangle facing down under a square facing up: the band has 3 + 4 triangles however
// the walk uses up one loop before the other, and closes them into one genus-0 solid.
TEST(HoleZip, LoopsOfDifferentLengthsCloseIntoOneSolid)
{
  TMeshSurface caps;
  BuildMesh(caps, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
            {{0, 2, 1}, {3, 4, 5}, {3, 5, 6}});
  ASSERT_EQ(caps.DetectHoles(0), 2);
  for (auto [first, second] : {std::pair{0, 1}, std::pair{1, 0}}) {
    SCOPED_TRACE(first);
    TMeshSurface zipped;
    zipped.CopyDataFrom(caps);
    zipped.DetectHoles(0);
    EXPECT_TRUE(zipped.ZipNarrowGap(first, second, false));
    EXPECT_EQ(zipped.TriangleCount(), 3 + 7);
    EXPECT_EQ(zipped.vertices.size(), 7u);
    EXPECT_EQ(OpenHalfEdges(zipped), 0);
    const auto faces = int64_t(zipped.TriangleCount());
    EXPECT_EQ(int64_t(zipped.vertices.size()) - 3 * faces / 2 + faces, 2);
    EXPECT_GT(zipped.MeshVolume(), 0) << "faces outwards";
  }
}

// A tube of 16 sides cut in two with a gap: the two facing ends are zipped and
// only the two far ends stay open.
TEST(HoleZip, FacingTubeEndsBecomeOneTube)
{
  const int32_t n = 16;
  std::vector<vector3> pts;
  for (float z : {0.0f, 1.0f, 1.3f, 2.3f})
    for (int32_t k = 0; k < n; ++k)
      pts.push_back({float(std::cos(2 * M_PI * k / n)), float(std::sin(2 * M_PI * k / n)), z});
  std::vector<Tri> tris;
  for (int32_t ring : {0, 2})
    for (int32_t k = 0; k < n; ++k) {
      const int32_t a = ring * n + k, b = ring * n + (k + 1) % n;
      tris.push_back({a, b, b + n});
      tris.push_back({a, b + n, a + n});
    }
  for (bool select : {false, true}) {
    TMeshSurface tube;
    BuildMesh(tube, pts, tris);
    ASSERT_EQ(tube.DetectHoles(0), 4);
    // Holes by lowest vertex: 0 (z = 0), 16 (z = 1), 32 (z = 1.3), 48 (z = 2.3).
    const int32_t before = tube.TriangleCount();
    EXPECT_TRUE(tube.ZipNarrowGap(1, 2, select));
    EXPECT_EQ(tube.TriangleCount(), before + 2 * n);
    EXPECT_EQ(OpenHalfEdges(tube), 2 * n);
    EXPECT_EQ(tube.DetectHoles(0), 2);
    EXPECT_NEAR(tube.MeshArea() * 100, 2 * n * std::sin(M_PI / n) * 2.3, 1e-3) << "a band 0.3 high";
    for (int32_t t = before; t < tube.TriangleCount(); ++t)
      EXPECT_EQ(tube.groupingTris[size_t(t)], select ? ActiveSelection : 0);
  }
}

// Two tubes of 16 sides, each closed by a fan at its far end, their open ends facing
// across a gap of 0.3: zipped, they make one closed genus-0 solid (V - E + F = 2) whose
// volume is the 16-gon's area times the whole length.
TEST(HoleZip, FacingEndsOfTwoClosedTubesZipIntoOneWatertightSolid)
{
  const int32_t n = 16;
  std::vector<vector3> pts;
  for (float z : {0.0f, 1.0f, 1.3f, 2.3f})
    for (int32_t k = 0; k < n; ++k)
      pts.push_back({float(std::cos(2 * M_PI * k / n)), float(std::sin(2 * M_PI * k / n)), z});
  const int32_t bottom = int32_t(pts.size()), top = bottom + 1;
  pts.push_back({0, 0, 0});
  pts.push_back({0, 0, 2.3f});
  std::vector<Tri> tris;
  for (int32_t ring : {0, 2})
    for (int32_t k = 0; k < n; ++k) {
      const int32_t a = ring * n + k, b = ring * n + (k + 1) % n;
      tris.push_back({a, b, b + n});
      tris.push_back({a, b + n, a + n});
    }
  for (int32_t k = 0; k < n; ++k) {
    tris.push_back({bottom, (k + 1) % n, k});
    tris.push_back({top, 3 * n + k, 3 * n + (k + 1) % n});
  }
  TMeshSurface tubes;
  BuildMesh(tubes, pts, tris);
  ASSERT_EQ(tubes.DetectHoles(0), 2);
  EXPECT_TRUE(tubes.ZipNarrowGap(0, 1, false));
  EXPECT_EQ(OpenHalfEdges(tubes), 0);
  EXPECT_EQ(tubes.DetectHoles(0), 0);
  const auto faces = int64_t(tubes.TriangleCount());
  EXPECT_EQ(int64_t(tubes.vertices.size()) - 3 * faces / 2 + faces, 2);
  const double polygon = n / 2.0 * std::sin(2 * M_PI / n);
  EXPECT_NEAR(tubes.MeshVolume() * 1000, polygon * 2.3, 1e-4);
}

// Each vertex of the lower triangle lies straight below one of the upper: three pairs tie
// at the smallest distance, and the first of the lower loop starts the band, so the first
// new triangle holds it and its partner above.
TEST(HoleZip, TheFirstOfEqualNearestPairsStartsTheBand)
{
  TMeshSurface caps;
  BuildMesh(caps, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
            {{0, 2, 1}, {3, 4, 5}});
  ASSERT_EQ(caps.DetectHoles(0), 2);
  const int32_t a0 = caps.meshHoles[0][0], b0 = a0 + 3;
  const size_t F = caps.edges.size();
  EXPECT_TRUE(caps.ZipNarrowGap(0, 1, false));
  EXPECT_EQ(caps.edges[F].v, b0);
  EXPECT_EQ(caps.edges[F + 2].v, a0);
}

// Two unit squares, one straight above the other, zipped into a cube from the pair 0, 4.
// One step ahead, a step on either loop makes a triangle of area 1/2 and the tie goes to
// combination 0, a step on the upper loop (rung 0-7). Two steps ahead, A then
// B and B then A both sum to 1 while B, B and A, A sum to 1/2 + sqrt(2)/2, and the tie
// goes to the lower combination (A then B): the first step is on the lower loop, rung 3-4.
// A square side's diagonals are equally good, so the swaps keep the rung.
TEST(HoleZip, TheLookAheadChoosesTheFirstStepAndTiesGoToTheLowerCombination)
{
  struct TCase {
    int32_t depth, rungFrom, rungTo, otherFrom, otherTo;
  };
  // The depth is the unit's setting: put back however the cases end.
  struct TDepthScope {
    int32_t saved = ZipLookAheadDepth;
    ~TDepthScope() { ZipLookAheadDepth = saved; }
  } depthScope;
  for (const TCase& c : {TCase{1, 0, 7, 3, 4}, TCase{2, 3, 4, 0, 7}}) {
    SCOPED_TRACE(c.depth);
    TMeshSurface cube;
    BuildMesh(
        cube,
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}});
    ASSERT_EQ(cube.DetectHoles(0), 2);
    ASSERT_EQ(cube.meshHoles[0], (T1DIntegerArray{0, 3, 2, 1}));
    ASSERT_EQ(cube.meshHoles[1], (T1DIntegerArray{4, 5, 6, 7}));
    ZipLookAheadDepth = c.depth;
    cube.ZipNarrowGap(0, 1, false);
    EXPECT_EQ(OpenHalfEdges(cube), 0);
    const auto joined = [&cube](int32_t a, int32_t b) {
      return cube.GetConnectingEdge(a, b, false) >= 0 || cube.GetConnectingEdge(b, a, false) >= 0;
    };
    EXPECT_TRUE(joined(c.rungFrom, c.rungTo));
    EXPECT_FALSE(joined(c.otherFrom, c.otherTo));
  }
}

TEST(HoleZip, StaleOrEqualHolesAreRefusedWithoutChange)
{
  TMeshSurface caps;
  BuildMesh(caps, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
            {{0, 2, 1}, {3, 4, 5}});
  caps.DetectHoles(0);
  TMeshSurface copy;
  copy.CopyDataFrom(caps);
  EXPECT_FALSE(caps.ZipNarrowGap(1, 1, false));
  EXPECT_FALSE(caps.ZipNarrowGap(0, 2, false));
  EXPECT_TRUE(SameGeometry(caps, copy));
  // Hole 0 filled since the list was made: its loop is no longer open.
  ASSERT_TRUE(caps.CloseHolesStitch(0, false, 0));
  copy.CopyDataFrom(caps);
  EXPECT_FALSE(caps.ZipNarrowGap(0, 1, false));
  EXPECT_TRUE(SameGeometry(caps, copy));
}

}  // namespace
