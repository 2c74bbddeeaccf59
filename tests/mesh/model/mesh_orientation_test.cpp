// Reversing triangles and matching the normals to the winding.

#include <map>

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Checks that reversing triangles keeps the half-edge links valid and that normals are matched to
// the winding. The two predicates spell out the links: half-edge h ends at edges[h].v and starts
// where the half-edge before it ends; twins name each other and run in opposite directions, with a
// negative e meaning no twin; and the e of a vertex is a half-edge leaving it.
// FixWindingNormalsCompatibility draws its samples from the global MeshRandSeed, so the tests set
// that first.
bool TwinsRunOpposite(const TMeshSurface& m)
{
  for (size_t h = 0; h < m.edges.size(); ++h) {
    const int32_t w = m.edges[h].e;
    if (w < 0) continue;
    if (m.edges[static_cast<size_t>(w)].e != static_cast<int32_t>(h)) return false;
    if (m.edges[h].v != m.edges[MeshPrev(w)].v) return false;
  }
  return true;
}

bool StoredHalfEdgesLeave(const TMeshSurface& m)
{
  for (size_t v = 0; v < m.vertices.size(); ++v)
    if (m.vertices[v].e >= 0 && m.edges[MeshPrev(m.vertices[v].e)].v != static_cast<int32_t>(v)) return false;
  return true;
}

TEST(MeshOrientation, FlippingAClosedMeshKeepsItConsistent)
{
  TMeshSurface m;
  BuildCube(m);
  m.FlipTriangles(-1, -1, 0);
  EXPECT_TRUE(TwinsRunOpposite(m));
  EXPECT_TRUE(StoredHalfEdgesLeave(m));
  // The signed sum changes sign with the winding, but the reported volume does not.
  EXPECT_DOUBLE_EQ(m.MeshVolume(), 0.001);
}

TEST(MeshOrientation, FlippingTwiceRestoresExactly)
{
  TMeshSurface m;
  BuildCube(m);
  m.edges[3].t = 1;
  m.texVertices.push_back({0.5f, 0.5f});
  TMeshSurface before;
  before.CopyDataFrom(m);
  // Alone, the reversed triangle runs the same way as its neighbours along the shared edges, so
  // the twins mismatch until the second flip. Half-edges 3 and 5 trade both v and t.
  m.FlipTriangle(1);
  EXPECT_FALSE(TwinsRunOpposite(m));
  EXPECT_EQ(m.edges[3].t, 0);
  EXPECT_EQ(m.edges[5].t, 1);
  EXPECT_EQ(m.edges[5].v, before.edges[3].v);  // the corner keeps its texture coordinate
  EXPECT_TRUE(StoredHalfEdgesLeave(m));
  m.FlipTriangle(1);
  EXPECT_TRUE(SameGeometry(m, before));
}

TEST(MeshOrientation, RangesAndGroups)
{
  struct Case {
    int32_t start, end, sel;
    std::vector<int> flipped;
  };
  // Limits of -1 mean the whole mesh; otherwise the end is excluded, so 2 to 5 flips 2, 3 and 4.
  // Selection 0 filters nothing, 3 matches the group number even with flag bits set (3 | 64 = 67),
  // and 64 tests a flag bit.
  const std::vector<Case> cases = {
      {-1, -1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, {2, 5, 0, {2, 3, 4}}, {-1, -1, 3, {1, 7}}, {-1, -1, 64, {7, 9}}};
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildCube(m);
    m.groupingTris[1] = 3;
    m.groupingTris[7] = 3 | 64;
    m.groupingTris[9] = 64 | 128;
    TMeshSurface before;
    before.CopyDataFrom(m);
    m.meshHoles.push_back({0});
    m.FlipTriangles(c.start, c.end, c.sel);
    EXPECT_TRUE(m.meshHoles.empty());
    for (int t = 0; t < 12; ++t) {
      const bool flipped = m.edges[3 * t].v != before.edges[3 * t].v;
      const bool expected = std::find(c.flipped.begin(), c.flipped.end(), t) != c.flipped.end();
      EXPECT_EQ(flipped, expected) << "case sel " << c.sel << " start " << c.start << " triangle " << t;
    }
  }
}

TEST(MeshOrientation, NormalsFollowTheWinding)
{
  TMeshSurface m;
  BuildCube(m);
  m.CalculateVertexNormalsFromFaces(true);
  TMeshSurface outward;
  outward.CopyDataFrom(m);
  MeshRandSeed = 0;
  m.FixWindingNormalsCompatibility();
  EXPECT_TRUE(SameGeometry(m, outward));
  m.FlipNormals(0);
  m.FixWindingNormalsCompatibility();
  EXPECT_TRUE(SameGeometry(m, outward));
}

// The vote is decided by more than half of the 100 samples: the draws are replayed with the
// program's generator (state := state * 134775813 + 1, index = state * n >> 32) and exactly
// 50 or 51 of them land on vertices whose normals point against the winding.
TEST(MeshOrientation, MoreThanHalfTheSamplesMustDisagree)
{
  const int32_t side = 30, n = side * side;
  std::vector<int32_t> draws;
  uint32_t state = 0;
  for (int k = 0; k < 100; ++k) {
    // The state wraps at 32 bits. It runs 0, 1, 134775814, and the first two draws pick vertices 0
    // and 28 of the 900.
    state = state * 134775813u + 1u;
    draws.push_back(static_cast<int32_t>((uint64_t(state) * uint64_t(n)) >> 32));
  }
  std::map<int32_t, int> times;
  for (int32_t v : draws) ++times[v];
  for (const int against : {50, 51}) {
    TMeshSurface m;
    BuildHeightField(m, side, side, 0, 0, 1, [](double) { return 0.0; });
    ASSERT_EQ(m.vertices.size(), size_t(n));
    int chosen = 0;
    for (const auto& [v, count] : times) {
      // A vertex drawn k times casts k votes, so one that would overshoot the target is skipped
      // and later ones fill the gap.
      if (chosen + count > against) continue;
      chosen += count;
      m.vertices[size_t(v)].nz = -m.vertices[size_t(v)].nz;
    }
    ASSERT_EQ(chosen, against);
    TMeshSurface before;
    before.CopyDataFrom(m);
    // Same start as the replay above; without it the second round would draw other vertices.
    MeshRandSeed = 0;
    m.FixWindingNormalsCompatibility();
    for (int32_t v = 0; v < n; ++v)
      EXPECT_EQ(m.vertices[size_t(v)].nz,
                against > 50 ? -before.vertices[size_t(v)].nz : before.vertices[size_t(v)].nz)
          << against << " against, vertex " << v;
  }
}

}  // namespace
