/*
 * Builds closed triangle meshes of a cube, a subdivided sphere or a torus, centred on the origin.
 * Each builder returns a soup in which three consecutive points form a triangle, and CreateShape
 * passes it to CreateFromTriSoup, which welds the corners and replaces the mesh's geometry.
 * Welding compares exact bits, so a point shared by neighbouring triangles must be computed
 * identically every time, or the surface would stay open there.
 */
#include <array>
#include <cmath>
#include <numbers>

#include "mesh/model/mesh_surface.h"

namespace {

// Sizes of the primitives in mesh coordinates (tenths of a millimetre).
constexpr double CubeHalfSide = 100;
constexpr double SphereRadius = 100;
constexpr double TorusRadius = 100, TorusTubeRadius = 40;
constexpr int TorusRing = 32, TorusTube = 16;

void AddTriangle(TVd3Array& soup, const vectord3& a, const vectord3& b, const vectord3& c)
{
  soup.push_back(a);
  soup.push_back(b);
  soup.push_back(c);
}

// Scales p along its ray from the origin to length SphereRadius. p must not be the origin, where
// the division by zero gives NaN.
vectord3 OnSphere(const vectord3& p)
{
  const double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  return {p[0] / length * SphereRadius, p[1] / length * SphereRadius, p[2] / length * SphereRadius};
}

TVd3Array Cube()
{
  TVd3Array soup;
  const double h = CubeHalfSide;
  // Each face: its outward axis and sign; corners counter-clockwise seen from outside.
  for (int axis = 0; axis < 3; ++axis)
    for (const double sign : {-1.0, 1.0}) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      std::array<vectord3, 4> q{};
      const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        q[size_t(i)][size_t(axis)] = sign * h;
        q[size_t(i)][size_t(u)] = su[i] * h;
        // The factor sign mirrors v on the negative faces, which reverses the corner order so that
        // those faces wind outward too.
        q[size_t(i)][size_t(v)] = sv[i] * h * sign;
      }
      AddTriangle(soup, q[0], q[1], q[2]);
      AddTriangle(soup, q[0], q[2], q[3]);
    }
  return soup;
}

// An icosahedron whose every triangle is split in four `levels` times, on the sphere.
TVd3Array Sphere(int levels)
{
  const double t = (1 + std::sqrt(5.0)) / 2;
  const std::array<vectord3, 12> v{{{-1, t, 0},
                                    {1, t, 0},
                                    {-1, -t, 0},
                                    {1, -t, 0},
                                    {0, -1, t},
                                    {0, 1, t},
                                    {0, -1, -t},
                                    {0, 1, -t},
                                    {t, 0, -1},
                                    {t, 0, 1},
                                    {-t, 0, -1},
                                    {-t, 0, 1}}};
  const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  TVd3Array soup;
  for (const auto& f : faces)
    AddTriangle(soup, OnSphere(v[size_t(f[0])]), OnSphere(v[size_t(f[1])]),
                OnSphere(v[size_t(f[2])]));
  for (int level = 0; level < levels; ++level) {
    TVd3Array finer;
    finer.reserve(soup.size() * 4);
    for (size_t i = 0; i < soup.size(); i += 3) {
      const vectord3 &a = soup[i], &b = soup[i + 1], &c = soup[i + 2];
      const auto mid = [](const vectord3& p, const vectord3& q) {
        // Swapping p and q gives the same sum bit for bit, so the two triangles sharing an edge,
        // which run along it in opposite directions, get one common midpoint.
        return OnSphere({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2});
      };
      const vectord3 ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
      // Three corner triangles and the middle one keep the parent's winding. The count is 20 *
      // 4^levels: 80, 320 and 1280 for levels 1 to 3.
      AddTriangle(finer, a, ab, ca);
      AddTriangle(finer, ab, b, bc);
      AddTriangle(finer, ca, bc, c);
      AddTriangle(finer, ab, bc, ca);
    }
    soup = std::move(finer);
  }
  return soup;
}

TVd3Array Torus()
{
  // The remainders make i = 32 reuse the angle 0 exactly; sin(2 pi) in doubles is not quite 0, and
  // the seam would not weld.
  const auto point = [](int i, int j) {
    const double a = 2 * std::numbers::pi * (i % TorusRing) / TorusRing;
    const double b = 2 * std::numbers::pi * (j % TorusTube) / TorusTube;
    const double r = TorusRadius + TorusTubeRadius * std::cos(b);
    return vectord3{r * std::cos(a), r * std::sin(a), TorusTubeRadius * std::sin(b)};
  };
  TVd3Array soup;
  for (int i = 0; i < TorusRing; ++i)
    for (int j = 0; j < TorusTube; ++j) {
      AddTriangle(soup, point(i, j), point(i + 1, j), point(i + 1, j + 1));
      AddTriangle(soup, point(i, j), point(i + 1, j + 1), point(i, j + 1));
    }
  return soup;
}

}  // namespace

// Any shapeType outside 0 to 3 gives the torus. False means the build failed, and the previous
// vertices and edges are kept.
bool TMeshSurface::CreateShape(int32_t shapeType)
{
  switch (shapeType) {
    case 0: return CreateFromTriSoup(Cube());
    case 1: return CreateFromTriSoup(Sphere(1));
    case 2: return CreateFromTriSoup(Sphere(2));
    case 3: return CreateFromTriSoup(Sphere(3));
    default: return CreateFromTriSoup(Torus());
  }
}
