// Marching cubes on a raw signed grid: the worked octahedron, cubes removed by voxels
// without data, run-length input equal to plain input, refused grids, and running out of
// memory.

#include <fstream>
#include <new>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/volume_grids.h"

namespace {

T1DSmallIntVector Octahedron()
{
  T1DSmallIntVector v(27, 0);
  v[13] = 100;
  return v;
}

// Run-length form: runs of no-data voxels become one element each.
T1DSmallIntVector Encode(const T1DSmallIntVector& plain, int32_t longestRun)
{
  T1DSmallIntVector out;
  for (size_t i = 0; i < plain.size();) {
    if (plain[i] != -32768) {
      out.push_back(plain[i++]);
      continue;
    }
    int32_t run = 0;
    while (i < plain.size() && plain[i] == -32768 && run < longestRun) ++i, ++run;
    out.push_back(static_cast<int16_t>(30000 + run));
  }
  return out;
}

TEST(RawGridTest, ACentreVoxelGivesAnOctahedron)
{
  TMeshSurface m;
  ASSERT_EQ(m.ConstructMesh_TopologicalMC_RawVol(3, 3, 3, Octahedron(), 0, false, nullptr), 0);
  ASSERT_EQ(m.vertices.size(), 6u);
  ASSERT_EQ(m.TriangleCount(), 8);
  EXPECT_TRUE(ClosedAndConsistent(m));
  EXPECT_LT(SignedVolume(m), 0);  // facing the voxel above
  for (const TMeshVertex& v : m.vertices) {
    const double d = std::abs(v.x - 1) + std::abs(v.y - 1) + std::abs(v.z - 1);
    EXPECT_NEAR(d, 0.9999, 1e-6);
  }
}

// One cube of 2 x 2 x 2 voxels with corner 0 alone above: the triangle on edges 0, 8 and
// 3 in the table's order, its vertices numbered as made (the x-edge and y-edge of plane 0,
// then the z-edge), each (thr - a) / (b - a) along its edge from corner 0 with thr the
// threshold + 0.01, facing corner 0; the threshold kept rounded, halves to even. A value
// equal to the threshold lies below it; a grid wholly on one side gives no surface.
TEST(RawGridTest, OneCornerAboveGivesItsTriangleFacingIt)
{
  struct TCase {
    int16_t corner, rest;
    float threshold;
    float t;  // 0: no triangle
    int32_t kept;
  };
  const TCase cases[] = {{100, 0, 0, 0.9999f, 0}, {1, 0, 0, 0.99f, 0}, {10, 0, 2.5f, 0.749f, 2},
                         {0, 0, 0, 0, 0},         {5, 5, 0, 0, 0},     {0, 0, 3.5f, 0, 4}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.corner);
    T1DSmallIntVector v(8, c.rest);
    v[0] = c.corner;
    TMeshSurface m;
    ASSERT_EQ(m.ConstructMesh_TopologicalMC_RawVol(2, 2, 2, v, c.threshold, false, nullptr), 0);
    EXPECT_EQ(m.threshold, c.kept);
    if (c.t == 0) {
      EXPECT_TRUE(m.vertices.empty());
      EXPECT_TRUE(m.edges.empty());
      continue;
    }
    ASSERT_EQ(m.vertices.size(), 3u);
    ASSERT_EQ(m.edges.size(), 3u);
    const float made[3][3] = {{c.t, 0, 0}, {0, c.t, 0}, {0, 0, c.t}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(m.vertices[i].x, made[i][0]) << i;
      EXPECT_FLOAT_EQ(m.vertices[i].y, made[i][1]) << i;
      EXPECT_FLOAT_EQ(m.vertices[i].z, made[i][2]) << i;
    }
    // Edges 0, 8, 3: the x-edge's, the z-edge's and the y-edge's vertex.
    EXPECT_EQ(m.edges[0].v, 0);
    EXPECT_EQ(m.edges[1].v, 2);
    EXPECT_EQ(m.edges[2].v, 1);
    // (b - a) x (c - a) of (t,0,0), (0,0,t), (0,t,0) is -t^2 (1,1,1): towards corner 0.
  }
}

TEST(RawGridTest, NoDataRemovesTheCubesTouchingIt)
{
  T1DSmallIntVector v = Octahedron();
  v[0] = -32768;
  TMeshSurface m;
  ASSERT_EQ(m.ConstructMesh_TopologicalMC_RawVol(3, 3, 3, v, 0, false, nullptr), 0);
  EXPECT_EQ(m.vertices.size(), 6u);
  EXPECT_EQ(m.TriangleCount(), 7);
  EXPECT_EQ(m.CountOpenEdges(), 3);
}

TEST(RawGridTest, RunLengthInputGivesThePlainMesh)
{
  // Runs of no data cross plane boundaries and stop inside planes.
  const int32_t n = 9;
  T1DSmallIntVector plain(n * n * n);
  for (int32_t i = 0; i < n * n * n; ++i) {
    const int32_t x = i % n, y = i / n % n, z = i / (n * n);
    const int32_t d2 = (x - 4) * (x - 4) + (y - 4) * (y - 4) + (z - 4) * (z - 4);
    plain[i] = static_cast<int16_t>(x + y < 3 || (z == 7 && y > 5) ? -32768 : 100 - 10 * d2);
  }
  TMeshSurface a, b, c;
  ASSERT_EQ(a.ConstructMesh_TopologicalMC_RawVol(n, n, n, plain, 0, false, nullptr), 0);
  ASSERT_EQ(b.ConstructMesh_TopologicalMC_RawVol(n, n, n, Encode(plain, 2767), 0, true, nullptr),
            0);
  ASSERT_EQ(c.ConstructMesh_TopologicalMC_RawVol(n, n, n, Encode(plain, 5), 0, true, nullptr), 0);
  EXPECT_FALSE(a.edges.empty());
  EXPECT_TRUE(SameGeometry(a, b));
  EXPECT_TRUE(SameGeometry(a, c));
}

TEST(RawGridTest, RefusedGridsLeaveTheMeshAlone)
{
  TMeshSurface m, before;
  BuildCube(m);
  BuildCube(before);
  EXPECT_EQ(
      m.ConstructMesh_TopologicalMC_RawVol(1, 3, 3, T1DSmallIntVector(9, 5), 0, false, nullptr),
      -1);
  EXPECT_EQ(
      m.ConstructMesh_TopologicalMC_RawVol(3, 3, 3, T1DSmallIntVector(26, 5), 0, false, nullptr),
      -1);
  EXPECT_EQ(m.ConstructMesh_TopologicalMC_RawVol(3, 3, 3, {100, 30005}, 0, true, nullptr), -1);
  EXPECT_EQ(m.ConstructMesh_TopologicalMC_RawVol(2000, 2000, 2000, {1}, 0, false, nullptr), -1);
  EXPECT_TRUE(SameGeometry(m, before));
}

// The address space in use now, in bytes.
rlim_t AddressSpaceInUse()
{
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Builds a 20000 x 20000 grid, whose working planes (800 MB) do not fit a process held to
// 200 MB more than it uses. Exits 0 when std::bad_alloc came out and the mesh is as it was.
[[noreturn]] void BuildBeyondMemory()
{
  TMeshSurface m, before;
  BuildCube(m);
  BuildCube(before);
  const rlim_t limit = AddressSpaceInUse() + (rlim_t{200} << 20);
  const rlimit held{limit, limit};
  if (setrlimit(RLIMIT_AS, &held) != 0) _exit(2);
  try {
    m.ConstructMesh_TopologicalMC_RawVol(20000, 20000, 2, {100}, 0, true, nullptr);
  } catch (const std::bad_alloc&) {
    _exit(SameGeometry(m, before) ? 0 : 3);
  }
  _exit(1);
}

// Out of memory the build raises and leaves the mesh alone, so that the merging command
// reports the memory and not a grid without surface.
TEST(RawGridDeathTest, RunningOutOfMemoryRaisesAndLeavesTheMeshAlone)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(BuildBeyondMemory(), testing::ExitedWithCode(0), "");
}

}  // namespace
