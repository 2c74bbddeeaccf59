// The crop's split that first drops the triangles wholly in front, followed by the deletion
// of the marked triangles, must keep exactly the surface behind the plane (its area worked
// out triangle by triangle by clipping each one to the half-space); the caps of a comb-shaped outline (many
// reflex corners, ears tested through the point tree) must close it with the hand-worked
// volume and every cap triangle facing out; the point tree must find every point left in a box.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "mesh/cutting/plane_split.h"
#include "mesh/cutting/point_tree_2d.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/uv_sphere.h"

namespace {

// A torus of radii 3 and 1 on rows x columns quads; vertices on z = 0 at the columns 0 and
// columns / 2.
void BuildTorus(TMeshSurface& m, int32_t rows, int32_t columns)
{
  std::vector<vector3> pts;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      const double u = 2 * M_PI * i / rows, v = 2 * M_PI * j / columns;
      pts.push_back({float((3 + std::cos(v)) * std::cos(u)), float((3 + std::cos(v)) * std::sin(u)),
                     float(std::sin(v))});
    }
  const auto at = [&](int32_t i, int32_t j) { return (i % rows) * columns + j % columns; };
  std::vector<Tri> tris;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  BuildMesh(m, pts, tris);
}

std::vector<bool> CutMarks(TMeshSurface& m)
{
  std::vector<bool> marked(m.groupingTris.size());
  for (size_t t = 0; t < marked.size(); ++t) {
    marked[t] = (m.groupingTris[t] & 32) != 0;
    m.groupingTris[t] &= uint8_t(~32);
  }
  return marked;
}

struct TPlaneCase {
  const char* name;
  vectord3 n, p;
  bool open;  // a band of triangles removed first: open edges meet the plane
};

double Height(const TPlaneCase& c, const vectord3& q)
{
  return c.n[0] * (q[0] - c.p[0]) + c.n[1] * (q[1] - c.p[1]) + c.n[2] * (q[2] - c.p[2]);
}

vectord3 Position(const TMeshSurface& m, int32_t v)
{
  const TMeshVertex& q = m.vertices[size_t(v)];
  return {q.x, q.y, q.z};
}

// The area of the part of the mesh on the back side of the plane (height <= 0): each
// triangle clipped to the half-space, the convex piece left summed as a fan.
double AreaBehind(const TMeshSurface& m, const TPlaneCase& c)
{
  double area = 0;
  for (size_t t = 0; t < m.groupingTris.size(); ++t) {
    std::vector<vectord3> piece;
    for (size_t k = 0; k < 3; ++k) {
      const vectord3 a = Position(m, m.edges[3 * t + k].v), b = Position(m, m.edges[3 * t + (k + 1) % 3].v);
      const double ha = Height(c, a), hb = Height(c, b);
      if (ha <= 0) piece.push_back(a);
      if ((ha < 0 && hb > 0) || (ha > 0 && hb < 0)) {
        const double s = ha / (ha - hb);
        piece.push_back({a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), a[2] + s * (b[2] - a[2])});
      }
    }
    for (size_t k = 1; k + 1 < piece.size(); ++k) {
      const vectord3 u{piece[k][0] - piece[0][0], piece[k][1] - piece[0][1], piece[k][2] - piece[0][2]};
      const vectord3 w{piece[k + 1][0] - piece[0][0], piece[k + 1][1] - piece[0][1],
                       piece[k + 1][2] - piece[0][2]};
      area += 0.5 * std::sqrt(std::pow(u[1] * w[2] - u[2] * w[1], 2) + std::pow(u[2] * w[0] - u[0] * w[2], 2) +
                              std::pow(u[0] * w[1] - u[1] * w[0], 2));
    }
  }
  return area;
}

TEST(SplitDroppingFront, KeepsExactlyTheSurfaceBehindThePlane)
{
  const TPlaneCase cases[] = {
      {"oblique", {0.3, -0.5, 0.8}, {0.2, 0.1, 0.3}, false},
      {"through vertices", {0, 0, 1}, {0, 0, 0}, false},
      {"through vertices, other side", {0, 0, -1}, {0, 0, 0}, false},
      {"across the ring", {1, 0.1, 0}, {2.5, 0, 0}, false},
      {"open mesh", {0.2, 1, 0.1}, {0, 1.5, 0}, true},
      {"everything in front", {0, 0, -1}, {0, 0, 5}, false},
      {"nothing in front", {0, 0, 1}, {0, 0, 5}, false},
  };
  for (const TPlaneCase& c : cases) {
    TMeshSurface m;
    BuildTorus(m, 40, 16);
    if (c.open) {
      std::vector<bool> band(m.groupingTris.size(), false);
      for (size_t t = 0; t < 32; ++t) band[t + 200] = true;
      ASSERT_TRUE(m.DeleteTriangles(band));
    }
    const double expected = AreaBehind(m, c);
    const int32_t before = m.TriangleCount();
    SplitByPlaneDroppingFront(m, c.n[0], c.n[1], c.n[2], c.p[0], c.p[1], c.p[2]);
    ASSERT_TRUE(m.DeleteTriangles(CutMarks(m))) << c.name;
    EXPECT_NEAR(SummedTriangleArea(m), expected, 1e-5 * expected + 1e-9) << c.name;
    const double unit = std::sqrt(c.n[0] * c.n[0] + c.n[1] * c.n[1] + c.n[2] * c.n[2]);
    for (int32_t v = 0; v < int32_t(m.vertices.size()); ++v)
      ASSERT_LE(Height(c, Position(m, v)) / unit, 1e-6) << c.name << " " << v;
    // Twins point back; on the closed torus every open edge runs along the plane.
    for (size_t h = 0; h < m.edges.size(); ++h) {
      const int32_t g = m.edges[h].e;
      if (g >= 0) {
        ASSERT_EQ(m.edges[size_t(g)].e, int32_t(h)) << c.name;
      } else if (!c.open) {
        ASSERT_GE(Height(c, Position(m, m.edges[h].v)) / unit, -1e-6) << c.name << " " << h;
      }
    }
    if (std::string(c.name) == "everything in front") {
      EXPECT_EQ(m.TriangleCount(), 0);
    }
    if (std::string(c.name) == "nothing in front") {
      EXPECT_EQ(m.TriangleCount(), before);
    }
  }
}

// An outline of 42 corners, wound counter-clockwise: a 20 x 1 base with ten 1 x 5 teeth on
// it at x = 0, 2, ..., 18; area 20 + 10 x 5 = 70.
std::vector<vector3> CombOutline()
{
  std::vector<vector3> o{{0, 0, 0}, {20, 0, 0}, {20, 1, 0}};
  for (int32_t k = 9; k >= 0; --k) {
    const float x = float(2 * k);
    o.push_back({x + 1, 1, 0});
    o.push_back({x + 1, 6, 0});
    o.push_back({x, 6, 0});
    if (k > 0) o.push_back({x, 1, 0});
  }
  return o;
}

// The comb's walls from z = -1 to z = 2, open at both ends, cropped to 0 <= z <= 1 with caps.
TEST(CropToClip, CappedCombClosesWithOutwardCaps)
{
  const std::vector<vector3> outline = CombOutline();
  const auto n = int32_t(outline.size());
  std::vector<vector3> pts;
  for (const vector3& p : outline)
    for (float z : {-1.0f, 2.0f}) pts.push_back({p[0], p[1], z});
  std::vector<Tri> tris;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t a = 2 * i, b = 2 * ((i + 1) % n);
    tris.push_back({a, b, b + 1});
    tris.push_back({a, b + 1, a + 1});
  }
  TMeshSurface m;
  BuildMesh(m, pts, tris);
  m.CalculateBoundingCoords();
  m.clip = m.boundingCoords;
  m.clip[0][2] = 0;
  m.clip[1][2] = 1;
  m.CropToClippedCapped();
  EXPECT_EQ(OpenHalfEdges(m), 0);
  EXPECT_NEAR(SignedVolume(m), 70, 1e-4);
  int32_t caps = 0;
  for (size_t t = 0; t < m.groupingTris.size(); ++t) {
    const auto corner = [&](size_t k) { return m.vertices[size_t(m.edges[3 * t + k].v)]; };
    const TMeshVertex a = corner(0), b = corner(1), c = corner(2);
    if (a.z != b.z || b.z != c.z) continue;
    ++caps;
    // Twice the area seen from above: positive on the top cap, negative on the bottom one.
    const double up = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    EXPECT_GE(a.z == 1 ? up : -up, -1e-9) << t;
  }
  // A polygon of k corners closed without new vertices takes k - 2 triangles; every vertex
  // on z = 0 or z = 1 is a corner of its cap's loop.
  int32_t onTop = 0, onBottom = 0;
  for (const TMeshVertex& v : m.vertices) {
    onTop += v.z == 1;
    onBottom += v.z == 0;
  }
  EXPECT_GE(onTop, 2 * n);
  EXPECT_EQ(caps, onTop - 2 + onBottom - 2);
}

// The volume of the solid behind the plane: each triangle clipped to the half-space as in
// AreaBehind, its piece's tetrahedra summed from a point of the plane, where the cap over
// the section adds nothing.
double VolumeBehind(const TMeshSurface& m, const TPlaneCase& c)
{
  double volume = 0;
  for (size_t t = 0; t < m.groupingTris.size(); ++t) {
    std::vector<vectord3> piece;
    for (size_t k = 0; k < 3; ++k) {
      const vectord3 a = Position(m, m.edges[3 * t + k].v), b = Position(m, m.edges[3 * t + (k + 1) % 3].v);
      const double ha = Height(c, a), hb = Height(c, b);
      if (ha <= 0) piece.push_back(a);
      if ((ha < 0 && hb > 0) || (ha > 0 && hb < 0)) {
        const double s = ha / (ha - hb);
        piece.push_back({a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), a[2] + s * (b[2] - a[2])});
      }
    }
    for (size_t k = 1; k + 1 < piece.size(); ++k) {
      vectord3 u, v, w;
      for (size_t i = 0; i < 3; ++i) {
        u[i] = piece[0][i] - c.p[i];
        v[i] = piece[k][i] - c.p[i];
        w[i] = piece[k + 1][i] - c.p[i];
      }
      volume += (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                 u[2] * (v[0] * w[1] - v[1] * w[0])) / 6;
    }
  }
  return volume;
}

// The largest amount (radians) by which the two angles facing an edge between two caps of
// group g on the plane z = const pass pi, in long double: at most rounding for a Delaunay cap.
double WorstCapAngleExcess(const TMeshSurface& m, uint8_t g)
{
  using Real = long double;
  const auto angle = [&](int32_t apex, int32_t a, int32_t b) {
    const TMeshVertex &p = m.vertices[size_t(apex)], &q = m.vertices[size_t(a)], &r = m.vertices[size_t(b)];
    const Real ux = Real(q.x) - p.x, uy = Real(q.y) - p.y, wx = Real(r.x) - p.x, wy = Real(r.y) - p.y;
    return std::atan2(std::abs(ux * wy - uy * wx), ux * wx + uy * wy);
  };
  double worst = -M_PI;
  for (size_t h = 0; h < m.edges.size(); ++h) {
    const int32_t t = m.edges[h].e;
    if (t < 0 || m.groupingTris[h / 3] != g || m.groupingTris[size_t(t) / 3] != g) continue;
    const int32_t b = m.edges[h].v, a = m.edges[size_t(t)].v;
    const int32_t c = m.edges[size_t(MeshNext(int32_t(h)))].v, d = m.edges[size_t(MeshNext(t))].v;
    worst = std::max(worst, double(angle(c, a, b) + angle(d, a, b) - Real(M_PI)));
  }
  return worst;
}

// Spheres as VTK's sphere source makes them, cut between two rings near the equator: every
// other point of the section lies on the chord between its neighbours and the rest on one
// circle, so that rounded angles tie both ways round. The crop ends with a closed solid of
// the volume behind the plane and Delaunay caps.
TEST(CropToClip, CappedUvSphereCutBesideItsEquator)
{
  const ActiveSelectionScope caps(3);
  struct Case {
    int32_t theta, phi;
    float z;
  } cases[] = {{400, 4, 1}, {900, 8, 0.5f}, {1800, 8, 0.5f}};
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildUvSphere(m, c.theta, c.phi, 20);
    const double behind = VolumeBehind(m, {"", {0, 0, 1}, {0, 0, c.z}, false});
    m.clip = m.boundingCoords;
    m.clip[1][2] = c.z;
    m.CropToClippedCapped();
    EXPECT_EQ(OpenHalfEdges(m), 0) << c.theta;
    EXPECT_NEAR(SignedVolume(m), behind, 1e-6 * behind) << c.theta;
    EXPECT_LT(WorstCapAngleExcess(m, 3), 1e-9) << c.theta;
  }
}

// Exactly the points left inside a box are visited, whatever the spread of the points,
// before and after a third of them are taken out.
TEST(PointTree2D, VisitsThePointsLeftInTheBox)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<std::vector<vectord2>> sets(5);
  for (int i = 0; i < 400; ++i) sets[0].push_back({100 * unit(random), 3 * unit(random)});
  for (int i = 0; i < 50; ++i) sets[1].push_back({2.5, 10 * unit(random)});  // on one line
  sets[2].assign(30, vectord2{1, 1});                                         // all alike
  for (int i = 0; i < 300; ++i) {  // a ring with its middle empty
    const double a = 2 * M_PI * unit(random);
    sets[3].push_back({50 * std::cos(a), 50 * std::sin(a)});
  }
  sets[4].push_back({-1, 4});  // a single point
  for (const auto& points : sets) {
    TPointTree2D tree(points);
    std::vector<bool> out(points.size(), false);
    for (int round = 0; round < 2; ++round) {
      for (int b = 0; b < 200; ++b) {
        const vectord2 p = points[size_t(random()) % points.size()],
                       q = points[size_t(random()) % points.size()];
        const vectord2 lo{std::min(p[0], q[0]), std::min(p[1], q[1])},
            hi{std::max(p[0], q[0]), std::max(p[1], q[1])};
        std::multiset<size_t> seen;
        EXPECT_FALSE(tree.AnyNear(lo, hi, [&](size_t i) {
          seen.insert(i);
          return false;
        }));
        std::multiset<size_t> inside;
        for (size_t i = 0; i < points.size(); ++i) {
          const vectord2& r = points[i];
          if (!out[i] && r[0] >= lo[0] && r[0] <= hi[0] && r[1] >= lo[1] && r[1] <= hi[1]) inside.insert(i);
        }
        ASSERT_EQ(seen, inside);
      }
      for (size_t i = 0; i < points.size(); i += 3) {
        tree.Remove(i);
        out[i] = true;
      }
    }
    size_t calls = 0;
    const vectord2& last = points.back();
    EXPECT_EQ(tree.AnyNear(last, last, [&](size_t) { return ++calls == 1; }), !out.back());
  }
}

}  // namespace
