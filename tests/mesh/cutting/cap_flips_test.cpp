// The caps' flips on their compact copy against the same flips walked on the mesh itself:
// prisms whose top is a fan of cap-marked triangles, flipped both ways and compared array
// for array; the flipped top checked against the empty-circle property of a Delaunay
// triangulation, computed here in long double.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "mesh/cutting/cap_flips.h"
#include "mesh/resample/resample_checks.h"

namespace {

constexpr uint8_t CapMark = 64;

using Polygon = std::vector<std::array<float, 2>>;

// A prism over the polygon (counter-clockwise in xy) from z = 0 to z = 1: its side walls
// (left out with walls false), a bottom fan, and last a top fan from the first point, the
// cap, carrying the cap mark.
void BuildCappedPrism(TMeshSurface& m, const Polygon& polygon, bool walls = true)
{
  const int32_t n = int32_t(polygon.size());
  std::vector<vector3> pts;
  for (float z : {0.0f, 1.0f})
    for (const auto& p : polygon) pts.push_back({p[0], p[1], z});
  std::vector<Tri> tris;
  for (int32_t i = 0; walls && i < n; ++i) {
    const int32_t j = (i + 1) % n;
    tris.push_back({i, j, n + j});
    tris.push_back({i, n + j, n + i});
  }
  for (int32_t k = 1; k + 1 < n; ++k) tris.push_back({0, k + 1, k});
  for (int32_t k = 1; k + 1 < n; ++k) tris.push_back({n, n + k, n + k + 1});
  BuildMesh(m, pts, tris);
  for (size_t t = m.groupingTris.size() - size_t(n - 2); t < m.groupingTris.size(); ++t)
    m.groupingTris[t] = CapMark;
}

// n points on the ellipse of half-axes rx and ry, each at a random place in its share of
// the turn.
Polygon Circle(int32_t n, float rx, float ry, uint32_t seed)
{
  std::vector<double> angles;
  for (int32_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    angles.push_back(2 * std::numbers::pi * (i + (seed >> 8) % 1000 / 1000.0) / n);
  }
  Polygon p;
  for (double a : angles) p.push_back({float(rx * std::cos(a)), float(ry * std::sin(a))});
  return p;
}

Polygon Regular(int32_t n, float radius = 1)
{
  Polygon p;
  for (int32_t i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    p.push_back({float(radius * std::cos(a)), float(radius * std::sin(a))});
  }
  return p;
}

// A 4 x 1 rectangle with points along its sides: the fan from its corner holds flat
// triangles.
Polygon Rectangle()
{
  Polygon p;
  for (int32_t i = 0; i < 8; ++i) p.push_back({0.5f * float(i), 0});
  for (int32_t i = 0; i < 4; ++i) p.push_back({4, 0.25f * float(i)});
  for (int32_t i = 0; i < 8; ++i) p.push_back({4 - 0.5f * float(i), 1});
  for (int32_t i = 0; i < 4; ++i) p.push_back({0, 1 - 0.25f * float(i)});
  return p;
}

// The first difference between the two meshes' half-edges and vertex half-edges, or "".
std::string Difference(const TMeshSurface& a, const TMeshSurface& b)
{
  if (a.edges.size() != b.edges.size()) return "half-edge count";
  for (size_t h = 0; h < a.edges.size(); ++h)
    if (a.edges[h].v != b.edges[h].v || a.edges[h].e != b.edges[h].e || a.edges[h].t != b.edges[h].t)
      return "half-edge " + std::to_string(h);
  for (size_t v = 0; v < a.vertices.size(); ++v)
    if (a.vertices[v].e != b.vertices[v].e) return "vertex " + std::to_string(v);
  return a.groupingTris == b.groupingTris ? "" : "group bytes";
}

// The number of cap triangles whose circumcircle holds another vertex of the top more
// than rounding inside, the circles found in long double.
int32_t CrowdedCircles(const TMeshSurface& m, const Polygon& polygon)
{
  using Real = long double;
  int32_t crowded = 0;
  const int32_t n = int32_t(polygon.size());
  for (size_t t = 0; t < m.groupingTris.size(); ++t) {
    if (m.groupingTris[t] != CapMark) continue;
    Real x[3], y[3];
    int32_t corner[3];
    for (size_t k = 0; k < 3; ++k) {
      corner[k] = m.edges[3 * t + k].v - n;
      x[k] = polygon[size_t(corner[k])][0];
      y[k] = polygon[size_t(corner[k])][1];
    }
    const Real d = 2 * (x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1]));
    if (d == 0) {
      ++crowded;  // a flat triangle has no circle
      continue;
    }
    const auto sq = [&](size_t k) { return x[k] * x[k] + y[k] * y[k]; };
    const Real cx = (sq(0) * (y[1] - y[2]) + sq(1) * (y[2] - y[0]) + sq(2) * (y[0] - y[1])) / d;
    const Real cy = (sq(0) * (x[2] - x[1]) + sq(1) * (x[0] - x[2]) + sq(2) * (x[1] - x[0])) / d;
    const Real r = std::hypot(x[0] - cx, y[0] - cy);
    for (int32_t q = 0; q < n; ++q) {
      if (q == corner[0] || q == corner[1] || q == corner[2]) continue;
      const Real dq = std::hypot(polygon[size_t(q)][0] - cx, polygon[size_t(q)][1] - cy);
      if (dq < r * (1 - 1e-6L)) {
        ++crowded;
        break;
      }
    }
  }
  return crowded;
}

TEST(CapFlips, MakeTheFlipsOfTheMeshWalkAndEndDelaunay)
{
  struct Case {
    const char* what;
    Polygon polygon;
    bool flips;
  } cases[] = {
      {"ellipse at uneven angles", Circle(120, 3, 1, 7), true},
      {"ellipse of 1000 points, a long cap", Circle(1000, 2, 1, 3), true},
      {"thin ellipse", Circle(300, 50, 1, 11), true},
      {"rectangle with flat fan triangles", Rectangle(), true},
      // Rounded to Single, the points lie off their circle by the rounding alone: the
      // flips follow the rounded points exactly and end.
      {"regular 48-gon", Regular(48), true},
      {"regular 1800-gon of radius 200", Regular(1800, 200), true},
  };
  for (const Case& c : cases) {
    TMeshSurface onMesh, onCopy, start;
    BuildCappedPrism(onMesh, c.polygon);
    BuildCappedPrism(onCopy, c.polygon);
    BuildCappedPrism(start, c.polygon);
    const int32_t capEnd = int32_t(onCopy.edges.size());
    const int32_t capFirst = capEnd - 3 * (int32_t(c.polygon.size()) - 2);
    FlipCapEdgesOnMesh(onMesh, 0);
    ASSERT_TRUE(FlipCapEdges(onCopy, capFirst, capEnd, 0)) << c.what;
    EXPECT_EQ(Difference(start, onMesh) != "", c.flips) << c.what << ": whether the fan flips";
    EXPECT_EQ(Difference(onMesh, onCopy), "") << c.what;
    EXPECT_EQ(MeshFault(onCopy), "") << c.what;
    EXPECT_EQ(CrowdedCircles(onCopy, c.polygon), 0) << c.what;
  }
}

// The exact test on four points that tie, nearly tie or lie on one line.
TEST(CapFlips, EdgeFlipsOnlyForAPointStrictlyInsideTheCircle)
{
  const vectord2 a{0, 0}, b{2, 0}, c{1, 1};  // counter-clockwise; circle centre (1, 0), radius 1
  EXPECT_TRUE(CapEdgeFlips(a, b, c, {1, -0.5}));
  EXPECT_FALSE(CapEdgeFlips(a, b, c, {1, -1})) << "on the circle: a tie does not flip";
  EXPECT_FALSE(CapEdgeFlips(a, b, c, {1, -1 - 1e-15}));
  EXPECT_TRUE(CapEdgeFlips(a, b, c, {1, -1 + 1e-15}));
  // A flat triangle with its apex between the ends flips towards any apex beyond the
  // edge; with its apex outside them it never does.
  EXPECT_TRUE(CapEdgeFlips(a, b, {1, 0}, {1, -5}));
  EXPECT_FALSE(CapEdgeFlips(a, b, {3, 0}, {1, -5}));
  EXPECT_FALSE(CapEdgeFlips(a, b, {-1, 0}, {1, -5}));
}

// Caps the copy would not follow are left to the mesh's own flips, untouched.
TEST(CapFlips, LeaveCapsTheyCannotFollowUntouched)
{
  struct Case {
    const char* what;
    bool walls;
    size_t staleMark;  // a triangle outside the cap that carries the cap mark, or 0
  } cases[] = {
      {"cap with open border", false, 0},
      {"another triangle carries the cap mark", true, 3},
  };
  for (const Case& c : cases) {
    TMeshSurface m, start;
    BuildCappedPrism(m, Regular(20), c.walls);
    if (c.staleMark != 0) m.groupingTris[c.staleMark] |= CapMark;
    BuildCappedPrism(start, Regular(20), c.walls);
    const int32_t end = int32_t(m.edges.size());
    EXPECT_FALSE(FlipCapEdges(m, end - 3 * 18, end, 0)) << c.what;
    EXPECT_EQ(Difference(start, m), c.staleMark != 0 ? "group bytes" : "") << c.what;
  }
}

}  // namespace
