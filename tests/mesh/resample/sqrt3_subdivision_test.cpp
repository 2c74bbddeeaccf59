// Square-root-of-3 subdivision against its closed forms (a closed mesh of n triangles gains
// 2n triangles and n vertices, stays closed with its Euler characteristic, old vertices
// bit-identical) and border splits worked by hand.

#include <cstring>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "mesh/resample/resample_checks.h"
#include "mesh/resample/sqrt3_subdivision.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

TEST(Sqrt3Subdivision, TriplesAClosedMeshAndKeepsItClosed)
{
  for (int32_t shape : {1, 4}) {
    for (int32_t flags : {0, int32_t(subdivideSwap)}) {
      TMeshSurface m;
      ASSERT_TRUE(m.CreateShape(shape));
      TMeshSurface before;
      before.CreateShape(shape);
      const int32_t n = m.TriangleCount(), chi = EulerCharacteristic(m);
      const size_t tex = m.texVertices.size();
      ASSERT_EQ(m.SubdivideMeshSqrt3(flags, 0, 0, true), 2 * n);
      EXPECT_EQ(m.TriangleCount(), 3 * n);
      EXPECT_EQ(m.vertices.size(), before.vertices.size() + size_t(n));
      EXPECT_EQ(m.texVertices.size(), tex + size_t(n));
      EXPECT_EQ(MeshFault(m), "");
      EXPECT_EQ(OpenHalfEdges(m), 0);
      EXPECT_EQ(EulerCharacteristic(m), chi);
      for (size_t v = 0; v < before.vertices.size(); ++v)
        EXPECT_EQ(std::memcmp(&m.vertices[v].x, &before.vertices[v].x, 3 * sizeof(float)), 0);
      // Twice more with flips: each step triples the count again.
      if (flags) {
        ASSERT_EQ(m.SubdivideMeshSqrt3(flags, 0, 0, true), 6 * n);
        EXPECT_EQ(MeshFault(m), "");
        EXPECT_EQ(EulerCharacteristic(m), chi);
      }
    }
  }
}

TEST(Sqrt3Subdivision, CentreVertexAveragesItsCorners)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 1, 2}});
  const uint8_t rgb[3][3] = {{10, 20, 30}, {11, 20, 31}, {11, 21, 30}};
  for (int v = 0; v < 3; ++v) {
    m.vertices[size_t(v)].r = rgb[v][0], m.vertices[size_t(v)].g = rgb[v][1], m.vertices[size_t(v)].b = rgb[v][2];
    m.vertices[size_t(v)].ao = uint8_t(100 + v);
    m.vertices[size_t(v)].nz = 0.9f;
  }
  ASSERT_EQ(m.SubdivideMeshSqrt3(0, 0, 0, false), 2);
  const TMeshVertex& c = m.vertices[3];
  EXPECT_EQ(c.x, 1.0f);
  EXPECT_EQ(c.y, 1.0f);
  EXPECT_EQ(c.r, 11) << "32 / 3 rounds to 11";
  EXPECT_EQ(c.g, 20) << "61 / 3 rounds to 20";
  EXPECT_EQ(c.b, 30) << "91 / 3 rounds to 30";
  EXPECT_EQ(c.ao, 101);
  EXPECT_FLOAT_EQ(c.nz, 0.9f) << "normals averaged, not normalised";
  EXPECT_TRUE(std::isnan(c.attr));
  EXPECT_EQ(c.bitFlag, 0);
  EXPECT_EQ(OpenHalfEdges(m), 3) << "without subOpen the border stays three open sides";
  EXPECT_EQ(MeshFault(m), "");
}

// Border rules: an isolated triangle splits four ways; a triangle with one open side splits
// at its midpoint only when that side is the longest; two open sides give three triangles.
TEST(Sqrt3Subdivision, BorderTrianglesSplitAtTheirOpenSides)
{
  struct Case {
    const char* what;
    std::vector<vector3> pts;
    std::vector<Tri> tris;
    int32_t added;
    int32_t newVertices;
    int32_t open;
  } cases[] = {
      {"isolated", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}}, 3, 3, 6},
      // Two triangles on the diagonal of a square: each has two open sides and one closed.
      {"two open sides", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2}, {0, 2, 3}}, 4, 4, 8},
  };
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildMesh(m, c.pts, c.tris);
    const int32_t nv = int32_t(m.vertices.size());
    EXPECT_EQ(m.SubdivideMeshSqrt3(0, 0, 0, true), c.added) << c.what;
    EXPECT_EQ(int32_t(m.vertices.size()) - nv, c.newVertices) << c.what;
    EXPECT_EQ(OpenHalfEdges(m), c.open) << c.what;
    EXPECT_EQ(MeshFault(m), "") << c.what;
  }

  // A fan of three triangles around 0; the middle one (0, 2, 3) has the one open side 2-3.
  for (float far : {3.0f, 1.0f}) {
    TMeshSurface m;
    BuildMesh(m, {{0, 0, 0}, {1, -1, 0}, {1, -0.5f * far, 0}, {1, 0.5f * far, 0}, {1, 1, 0}},
              {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}});
    m.groupingTris[1] = 3;
    const bool longest = far == 3.0f;  // side 2-3 of length 3 against sqrt(1 + 2.25)
    ASSERT_EQ(m.SubdivideMeshSqrt3(subdivideSelection, 3, 0, true), longest ? 1 : 2);
    if (longest) {
      EXPECT_EQ(m.vertices[5].x, 1.0f);
      EXPECT_EQ(m.vertices[5].y, 0.0f) << "the midpoint of the open side";
    }
    EXPECT_EQ(MeshFault(m), "");
    for (size_t t = 3; t < m.groupingTris.size(); ++t) EXPECT_EQ(m.groupingTris[t], 3);
  }
}

TEST(Sqrt3Subdivision, ThresholdSelectionAndDegenerateTriangles)
{
  // Threshold: the sphere's edges are all below 200, so +-200 splits nothing.
  for (double threshold : {200.0, -200.0}) {
    TMeshSurface m;
    m.CreateShape(1);
    m.SetRenderUpdate(nruNo);
    EXPECT_EQ(m.SubdivideMeshSqrt3(subdivideSwap, 0, threshold, true), 0);
    EXPECT_EQ(m.TriangleCount(), 80);
    EXPECT_TRUE(m.needRenderUpdate() & RenderUpdateBit(nruFull));
  }
  // A group nobody carries: nothing at all.
  TMeshSurface none;
  none.CreateShape(1);
  none.SetRenderUpdate(nruNo);
  EXPECT_EQ(none.SubdivideMeshSqrt3(subdivideSelection, 7, 0, true), 0);
  EXPECT_EQ(none.needRenderUpdate(), 0u);
  // Marks 160: only bytes with both bits; the new triangles carry 160.
  TMeshSurface marks;
  marks.CreateShape(1);
  marks.groupingTris[0] = 160 | 3, marks.groupingTris[1] = 128, marks.groupingTris[2] = 160;
  EXPECT_EQ(marks.SubdivideMeshSqrt3(subdivideSelection, 160, 0, true), 4);
  for (size_t t = 80; t < marks.groupingTris.size(); ++t) EXPECT_EQ(marks.groupingTris[t], 160);
  EXPECT_EQ(MeshFault(marks), "");
  // A zero-length side is never split.
  TMeshSurface flat;
  BuildMesh(flat, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {{0, 1, 2}}, false);
  flat.vertices[0].e = 0, flat.vertices[1].e = 1, flat.vertices[2].e = 2;
  EXPECT_EQ(flat.SubdivideMeshSqrt3(0, 0, 0, true), 0);
  EXPECT_EQ(flat.vertices.size(), 3u);
}

}  // namespace

namespace {

// The earlier form: a negative threshold leaves nothing whole (the current form takes its
// size), a border triangle whose one open side is its shortest is still split at that
// side's midpoint, and without threshold or open sides both forms agree.
TEST(Sqrt3Subdivision, TheEarlierFormDiffersOnlyInItsTwoRules)
{
  TMeshSurface sphere;
  sphere.CreateShape(1);
  EXPECT_EQ(sphere.SubdivideMeshSqrt3Old(0, 0, -200, true), 160);
  EXPECT_EQ(MeshFault(sphere), "");

  TMeshSurface fan;
  BuildMesh(fan, {{0, 0, 0}, {1, -1, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {1, 1, 0}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}});
  fan.groupingTris[1] = 3;
  // Side 2-3 of length 1 is the shortest of the middle triangle: two triangles from one.
  ASSERT_EQ(fan.SubdivideMeshSqrt3Old(subdivideSelection, 3, 0, true), 1);
  EXPECT_EQ(fan.vertices[5].x, 1.0f);
  EXPECT_EQ(fan.vertices[5].y, 0.0f);
  EXPECT_EQ(MeshFault(fan), "");

  TMeshSurface a, b;
  a.CreateShape(4);
  b.CreateShape(4);
  EXPECT_EQ(a.SubdivideMeshSqrt3Old(subdivideSwap, 0, 0, false), b.SubdivideMeshSqrt3(subdivideSwap, 0, 0, false));
  EXPECT_TRUE(SameGeometry(a, b));
}

// Refined as the booleans refine (flags 3 and a threshold, until nothing splits), a box
// keeps exactly its volume when the creases are kept: new vertices lie on its faces and
// edges only. Whole, and with the faces x = 2 and z = 5 alone (across their shared edge).
TEST(Sqrt3Subdivision, KeepingCreasesARefinedBoxKeepsItsVolume)
{
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    TMeshSurface box;
    BuildCube(box);
    for (auto& v : box.vertices) v.x *= 2, v.y *= 3, v.z *= 5;
    const int32_t flags = subdivideSwap | subdivideKeepCreases | (selected ? subdivideSelection : 0);
    const auto corner = [&](int32_t h) {
      const TMeshVertex& v = box.vertices[size_t(box.edges[size_t(h)].v)];
      return vectord3{v.x, v.y, v.z};
    };
    for (int32_t t = 0; t < box.TriangleCount(); ++t) {
      const vectord3 a = corner(3 * t), b = corner(3 * t + 1), c = corner(3 * t + 2);
      const bool onFace = (a[0] == 2 && b[0] == 2 && c[0] == 2) || (a[2] == 5 && b[2] == 5 && c[2] == 5);
      box.groupingTris[size_t(t)] = selected && onFace ? 3 : 0;
    }
    int32_t rounds = 0;
    while (box.SubdivideMeshSqrt3(flags, 3, 0.8, true) > 0) ASSERT_LT(++rounds, 20);
    EXPECT_GT(box.TriangleCount(), 200);
    EXPECT_NEAR(SignedVolume(box), 30.0, 1e-9);
    EXPECT_EQ(MeshFault(box), "");
    EXPECT_EQ(OpenHalfEdges(box), 0);
    // Every triangle that took part is down to the threshold.
    for (int32_t t = 0; t < box.TriangleCount(); ++t) {
      if (selected && box.groupingTris[size_t(t)] != 3) continue;
      for (int32_t k = 0; k < 3; ++k)
        EXPECT_LE(Distance(corner(3 * t + k), corner(MeshPrev(3 * t + k))), 0.8 + 1e-6);
    }
  }
}

}  // namespace

namespace {

// A side marked -2 (an extra half-edge of a non-manifold edge) counts as closed: both its
// triangles get the centre split, the half-edge that takes over the side keeps the mark,
// and no twin is written through it.
TEST(Sqrt3Subdivision, ANonManifoldSideIsSplitAsClosedAndKeepsItsMark)
{
  TMeshSurface m;
  ASSERT_TRUE(m.CreateShape(0));
  const int32_t h = 0, g = m.edges[0].e;
  ASSERT_GE(g, 0);
  const auto ends = [&m](int32_t k) {
    return std::pair(m.edges[size_t(MeshPrev(k))].v, m.edges[size_t(k)].v);
  };
  const std::set<std::pair<int32_t, int32_t>> marked{ends(h), ends(g)};
  m.edges[size_t(h)].e = m.edges[size_t(g)].e = -2;
  ASSERT_EQ(m.SubdivideMeshSqrt3(0, 0, 0, true), 24) << "twelve centre splits";
  std::set<std::pair<int32_t, int32_t>> after;
  for (int32_t k = 0; k < int32_t(m.edges.size()); ++k) {
    const int32_t twin = m.edges[size_t(k)].e;
    if (twin == -2) after.insert(ends(k));
    ASSERT_NE(twin, -1) << "no side became open";
    if (twin >= 0) {
      EXPECT_EQ(m.edges[size_t(twin)].e, k) << "twins stay mutual";
    }
  }
  EXPECT_EQ(after, marked);
}

}  // namespace
