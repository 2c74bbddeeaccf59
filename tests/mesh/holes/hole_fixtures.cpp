/*
 * Builds meshes with holes for the hole tests and sums triangle areas over a tail of the triangle
 * list. The builders fill the caller's surface through BuildMesh or BuildCube; the sums read
 * corners from edges, three in a row per triangle.
 */
#include "mesh/holes/hole_fixtures.h"

#include <cmath>

void BuildRing(TMeshSurface& m, const std::vector<vector3>& inner)
{
  const auto n = int32_t(inner.size());
  std::vector<vector3> pts = inner;
  for (const vector3& p : inner) pts.push_back({3 * p[0], 3 * p[1], 3 * p[2]});
  std::vector<Tri> tris;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t k1 = (k + 1) % n;
    // The two triangles share the diagonal from k to n + k1. With n = 4 the last step has k1 = 0
    // and adds 3, 7, 4 and 3, 4, 0, which closes the ring.
    tris.push_back({k, n + k, n + k1});
    tris.push_back({k, n + k1, k1});
  }
  BuildMesh(m, pts, tris);
}

std::vector<vector3> RegularPolygon(int32_t n, double r)
{
  std::vector<vector3> pts;
  for (int32_t k = 0; k < n; ++k) {
    const double a = 2 * M_PI * k / n;
    pts.push_back({float(r * std::cos(a)), float(r * std::sin(a)), 0});
  }
  return pts;
}

void BuildOpenBox(TMeshSurface& m)
{
  BuildCube(m);
  std::vector<bool> top(size_t(m.TriangleCount()), false);
  for (int32_t t = 0; t < m.TriangleCount(); ++t) {
    bool up = true;
    // A side triangle can have two corners at z = 1, so all three must lie there.
    for (int32_t c = 0; c < 3; ++c) up = up && m.vertices[size_t(m.edges[size_t(3 * t + c)].v)].z == 1;
    top[size_t(t)] = up;
  }
  m.DeleteTriangles(top);
}

double AreaFrom(const TMeshSurface& m, int32_t firstTri)
{
  double sum = 0;
  for (int32_t t = firstTri; t < m.TriangleCount(); ++t)
    sum += m.TriangleArea(m.edges[size_t(3 * t)].v, m.edges[size_t(3 * t + 1)].v, m.edges[size_t(3 * t + 2)].v);
  return sum;
}

double SquaredAreaFrom(const TMeshSurface& m, int32_t firstTri)
{
  double sum = 0;
  for (int32_t t = firstTri; t < m.TriangleCount(); ++t) {
    const double a =
        m.TriangleArea(m.edges[size_t(3 * t)].v, m.edges[size_t(3 * t + 1)].v, m.edges[size_t(3 * t + 2)].v);
    sum += a * a;
  }
  return sum;
}
