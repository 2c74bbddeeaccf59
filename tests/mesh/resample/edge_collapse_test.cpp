// Edge collapses on a fan and on closed shapes worked by hand: which edges may go, where
// the survivor lands, which vertex fills the freed slot, and that long random runs keep
// a closed surface closed with its Euler characteristic.

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "framework/program/silent_abort.h"
#include "mesh/resample/resample_checks.h"

namespace {

// Vertex 0 at height h above the centre of a regular hexagon 1..6 of radius 1, triangles
// (0, i, i+1) facing up.
void BuildFan(TMeshSurface& m, double h)
{
  std::vector<vector3> pts{{0, 0, float(h)}};
  std::vector<Tri> tris;
  for (int i = 0; i < 6; ++i) {
    pts.push_back({float(std::cos(i * M_PI / 3)), float(std::sin(i * M_PI / 3)), 0});
    tris.push_back({0, 1 + i, 1 + (i + 1) % 6});
  }
  BuildMesh(m, pts, tris);
}

int32_t HalfEdge(const TMeshSurface& m, int32_t from, int32_t to)
{
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h)
    if (m.edges[size_t(h)].v == to && m.edges[size_t(MeshPrev(h))].v == from) return h;
  return -1;
}

std::set<std::array<float, 9>> Triangles(const TMeshSurface& m)
{
  // Each triangle by its corner positions, from its smallest rotation.
  std::set<std::array<float, 9>> out;
  for (size_t t = 0; t < m.edges.size(); t += 3) {
    std::array<std::array<float, 9>, 3> rot;
    for (size_t r = 0; r < 3; ++r)
      for (size_t c = 0; c < 3; ++c) {
        const TMeshVertex& v = m.vertices[size_t(m.edges[t + (r + c) % 3].v)];
        rot[r][3 * c] = v.x, rot[r][3 * c + 1] = v.y, rot[r][3 * c + 2] = v.z;
      }
    out.insert(*std::min_element(rot.begin(), rot.end()));
  }
  return out;
}

// The centre of a flat fan collapsed onto border vertex 1: the border end stays with
// retainBorder, the last vertex (6) fills slot 0, four triangles are left around vertex 1.
TEST(EdgeCollapse, CentreOfAFanOntoItsBorder)
{
  for (bool retain : {true, false}) {
    TMeshSurface m;
    BuildFan(m, 0);
    const int32_t h = HalfEdge(m, 1, 0);
    ASSERT_TRUE(m.EdgeCollapsible(h, 0, false, true));
    EXPECT_FALSE(m.EdgeCollapsible(h, 0, true, false)) << "touches the border";
    vectori4 del, shifted, to;
    EXPECT_EQ(m.CollapseEdgeComplete(h, 0, del, shifted, to, retain), 1);
    EXPECT_EQ(del, (vectori4{0, -1, -1, -1}));
    EXPECT_EQ(shifted, (vectori4{6, -1, -1, -1}));
    EXPECT_EQ(to, (vectori4{0, -1, -1, -1}));
    EXPECT_EQ(MeshFault(m), "");
    ASSERT_EQ(m.vertices.size(), 6u);
    ASSERT_EQ(m.TriangleCount(), 4);
    const float sx = retain ? 1.0f : 0.5f;
    EXPECT_EQ(m.vertices[1].x, sx);
    EXPECT_EQ(m.vertices[1].y, 0.0f);
    EXPECT_EQ(m.vertices[0].x, float(std::cos(5 * M_PI / 3))) << "vertex 6 moved into slot 0";
    TMeshSurface expected;
    std::vector<vector3> pts{{sx, 0, 0}};
    for (int i = 1; i < 6; ++i) pts.push_back({float(std::cos(i * M_PI / 3)), float(std::sin(i * M_PI / 3)), 0});
    BuildMesh(expected, pts, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}});
    EXPECT_EQ(Triangles(m), Triangles(expected));
  }
}

// The removed vertex last in the array moves nobody; a survivor last in the array moves
// into the removed one's slot.
TEST(EdgeCollapse, ShiftsOnlyWhenTheLastVertexSurvives)
{
  TMeshSurface m;
  BuildFan(m, 0);
  vectori4 del, shifted, to;
  // The border edge 5 -> 6, removing 6: an open edge with the one shared neighbour 0.
  int32_t h = HalfEdge(m, 5, 6);
  ASSERT_GE(h, 0);
  ASSERT_TRUE(m.EdgeCollapsible(h, 6, false, false));
  m.CollapseEdgeComplete(h, 6, del, shifted, to, false);
  EXPECT_EQ(del, (vectori4{6, -1, -1, -1}));
  EXPECT_EQ(shifted, (vectori4{-1, -1, -1, -1}));
  EXPECT_EQ(MeshFault(m), "");

  TMeshSurface n;
  BuildFan(n, 0);
  h = HalfEdge(n, 6, 1);
  ASSERT_TRUE(n.EdgeCollapsible(h, 1, false, false));
  n.CollapseEdgeComplete(h, 1, del, shifted, to, false);
  EXPECT_EQ(del, (vectori4{1, -1, -1, -1}));
  EXPECT_EQ(shifted, (vectori4{6, -1, -1, -1}));
  EXPECT_EQ(to, (vectori4{1, -1, -1, -1}));
  EXPECT_EQ(MeshFault(n), "");
  EXPECT_EQ(n.TriangleCount(), 5);
}

TEST(EdgeCollapse, OneTriangleLosesEverything)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  vectori4 del, shifted, to;
  EXPECT_EQ(m.CollapseEdgeComplete(1, 1, del, shifted, to, false), 3);
  EXPECT_EQ(del, (vectori4{1, 0, 2, -1}));
  EXPECT_EQ(shifted, (vectori4{-1, -1, -1, -1}));
  EXPECT_TRUE(m.vertices.empty());
  EXPECT_TRUE(m.edges.empty());
  EXPECT_TRUE(m.groupingTris.empty());
}

TEST(EdgeCollapse, RefusesWhatWouldBreakTheSurface)
{
  TMeshSurface tetra;  // every end has three neighbours
  BuildTetrahedron(tetra);
  EXPECT_FALSE(tetra.EdgeCollapsible(0, tetra.edges[0].v, false, false));

  TMeshSurface pillow;  // two triangles on one edge with the same apex
  BuildMesh(pillow, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {1, 0, 2}});
  EXPECT_FALSE(pillow.EdgeCollapsible(1, 1, false, false));

  // An open edge whose ends share two neighbours: the strip 0-1 with apexes 2 and 3 on the
  // same side.
  TMeshSurface strip;
  BuildMesh(strip, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 2, 0}}, {{0, 1, 2}, {0, 2, 3}, {2, 1, 3}});
  const int32_t h = HalfEdge(strip, 0, 1);
  ASSERT_LT(strip.edges[size_t(h)].e, 0);
  EXPECT_FALSE(strip.EdgeCollapsible(h, 1, false, false));
}

// preventFlip refuses a collapse exactly when some fan triangle turns by acos(0.94) or more,
// measured here in double on the cone of height h.
TEST(EdgeCollapse, PreventFlipFollowsTheTurnOfTheFan)
{
  const auto turn = [](double h) {
    // Centre (0,0,h) and vertex 1 (1,0,0) go to their midpoint; the four triangles of the
    // centre without vertex 1 turn.
    const double mx = 0.5, mz = h / 2;
    double worst = 0;
    for (int i = 1; i < 5; ++i) {
      const double ax = std::cos(i * M_PI / 3), ay = std::sin(i * M_PI / 3);
      const double bx = std::cos((i + 1) * M_PI / 3), by = std::sin((i + 1) * M_PI / 3);
      const auto normal = [&](double cx, double cy, double cz) {
        const double ux = ax - cx, uy = ay - cy, uz = -cz, wx = bx - cx, wy = by - cy, wz = -cz;
        std::array<double, 3> n{uy * wz - uz * wy, uz * wx - ux * wz, ux * wy - uy * wx};
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        return std::array<double, 3>{n[0] / l, n[1] / l, n[2] / l};
      };
      const auto n0 = normal(0, 0, h), n1 = normal(mx, 0, mz);
      worst = std::max(worst, std::acos(n0[0] * n1[0] + n0[1] * n1[1] + n0[2] * n1[2]));
    }
    return worst;
  };
  int32_t allowed = 0;
  for (double h : {0.0, 0.2, 0.5, 1.0, 3.0}) {
    TMeshSurface m;
    BuildFan(m, h);
    const bool expected = turn(h) < std::acos(0.94);
    allowed += expected;
    EXPECT_EQ(m.EdgeCollapsible(HalfEdge(m, 1, 0), 0, false, true), expected) << h << " " << turn(h);
    EXPECT_TRUE(m.EdgeCollapsible(HalfEdge(m, 1, 0), 0, false, false));
  }
  EXPECT_GT(allowed, 0);
  EXPECT_LT(allowed, 5) << "both answers met";
}

// Random collapses on a closed sphere and torus: each removes one vertex and two
// triangles; the surface stays closed and consistent with its Euler characteristic.
TEST(EdgeCollapse, LongRunsKeepAClosedSurfaceClosed)
{
  for (int32_t shape : {3, 4}) {
    TMeshSurface m;
    ASSERT_TRUE(m.CreateShape(shape));
    int32_t V, E, F;
    m.CalcEulerDetails(V, E, F);
    const int32_t chi = V - E + F;
    std::mt19937 rng(7);
    int32_t done = 0;
    for (int32_t tries = 0; tries < 20000 && m.vertices.size() > 40; ++tries) {
      const int32_t h = int32_t(rng() % m.edges.size());
      const int32_t aV = m.edges[size_t(h)].v;
      if (!m.EdgeCollapsible(h, aV, false, true)) continue;
      const size_t nv = m.vertices.size(), nt = size_t(m.TriangleCount());
      vectori4 del, shifted, to;
      ASSERT_EQ(m.CollapseEdgeComplete(h, aV, del, shifted, to, false), 1);
      ASSERT_EQ(m.vertices.size(), nv - 1);
      ASSERT_EQ(size_t(m.TriangleCount()), nt - 2);
      ASSERT_EQ(MeshFault(m), "") << shape << " after " << done;
      ++done;
    }
    EXPECT_GT(done, 100);
    EXPECT_EQ(OpenHalfEdges(m), 0);
    m.CalcEulerDetails(V, E, F);
    EXPECT_EQ(V - E + F, chi);
  }
}

}  // namespace

namespace {

// The light collapse of the fan's centre onto border vertex 1: the two triangles at the
// edge are marked dead, the centre is detached, vertex 1 keeps its place; deleting the
// marked triangles leaves the four triangles around vertex 1 as a sound mesh.
TEST(EdgeCollapseMarked, DetachesWithoutCompactingAndDeletingFinishesIt)
{
  TMeshSurface m;
  BuildFan(m, 0);
  const int32_t h = HalfEdge(m, 1, 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(m.CollapseEdge(h, 0), 1);
  EXPECT_EQ(m.vertices.size(), 7u);
  EXPECT_EQ(m.TriangleCount(), 6);
  EXPECT_EQ(m.vertices[0].e, -3);
  std::vector<bool> dead(6);
  for (size_t t = 0; t < 6; ++t) {
    dead[t] = m.edges[3 * t].e == -3;
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(m.edges[3 * t + k].e == -3, dead[t]) << t;
      if (!dead[t]) {
        EXPECT_NE(m.edges[3 * t + k].v, 0) << t;
      }
    }
  }
  EXPECT_EQ(std::count(dead.begin(), dead.end(), true), 2);
  ASSERT_TRUE(m.DeleteTriangles(dead));
  EXPECT_EQ(MeshFault(m), "");
  EXPECT_EQ(m.TriangleCount(), 4);
  EXPECT_EQ(m.vertices.size(), 6u);
  const std::set<std::array<float, 9>> expected = [] {
    TMeshSurface four;
    std::vector<vector3> pts;
    for (int i = 0; i < 6; ++i) pts.push_back({float(std::cos(i * M_PI / 3)), float(std::sin(i * M_PI / 3)), 0});
    BuildMesh(four, pts, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}});
    return Triangles(four);
  }();
  EXPECT_EQ(Triangles(m), expected);
}

TEST(EdgeCollapseMarked, RefusesToLeaveASecondVertexAlone)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  const TMeshEdgeArray before = m.edges;
  EXPECT_THROW(m.CollapseEdge(1, 1), EAbort);
  for (size_t h = 0; h < 3; ++h) {
    EXPECT_EQ(m.edges[h].v, before[h].v);
    EXPECT_EQ(m.edges[h].e, before[h].e);
  }
}

}  // namespace
