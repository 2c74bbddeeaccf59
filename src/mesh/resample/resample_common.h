#pragma once
// Small rules shared by the resampling operations.

#include <cstdint>
#include <functional>

#include "mesh/model/mesh_surface.h"

// A triangle's byte names selection group sel exactly (sel < 32), or carries every mark
// bit of sel (sel >= 32, marks such as 64 and 128 set by the operation that built it).
inline bool ExactGroupOrMarks(uint8_t groupByte, int32_t sel)
{
  if (sel < 32) return groupByte == sel;
  return (groupByte & sel) == sel;
}

inline vector3 VertexPosition(const TMeshSurface& m, int32_t v)
{
  const TMeshVertex& p = m.vertices[size_t(v)];
  return {p.x, p.y, p.z};
}

// Squared distance between two vertices: differences in Single, sums in Double.
inline double SquaredVertexDistance(const TMeshSurface& m, int32_t a, int32_t b)
{
  const TMeshVertex& p = m.vertices[size_t(a)];
  const TMeshVertex& q = m.vertices[size_t(b)];
  const double dx = float(p.x - q.x), dy = float(p.y - q.y), dz = float(p.z - q.z);
  return dx * dx + dy * dy + dz * dz;
}

// Whether the Delaunay angle test flips the edge a-b whose triangles have the apexes c and
// d: the angles facing it sum to pi or more, and those facing c-d are smaller (edge_swap.cpp).
bool AngleTestFlips(const vector3& a, const vector3& b, const vector3& c, const vector3& d);
// The same from the cosines of the angles at c and d, facing a-b, and at a and b, facing
// c-d, each the SideCosine of the SideDirections from its corner to the other two.
bool AngleTestFlipsByCosines(double cosC, double cosD, double cosA, double cosB);
// The unit Single vector from one point towards another (the reverse direction is exactly
// its negative), and the cosine between two such vectors.
vector3 SideDirection(const vector3& from, const vector3& to);
double SideCosine(const vector3& u, const vector3& w);

// Whether the two triangles of interior half-edge h face the same way within
// CreaseAngleDegrees, so that flipping h leaves the surface where it is (edge_swap.cpp).
constexpr double CreaseAngleDegrees = 1.0;
bool CoplanarAcross(const TMeshSurface& m, int32_t h);

// A caller's own flip test in place of the angle test: whether the edge a-b flips, where
// a, b, c is the triangle of one side (in winding order) and d the apex of the other.
using TFlipTest = std::function<bool(int32_t a, int32_t b, int32_t c, int32_t d)>;

// The flips of SwapEdges by the tests options names (swapDelaunayAngle, swapValence), over
// the interior edges both of whose triangles have a group byte inGroup accepts, or over
// all edges when inGroup is empty; flips, when given, decides instead of the angle test.
// No render update (edge_swap.cpp).
void SwapEdgesWhere(TMeshSurface& m, int32_t options, const std::function<bool(uint8_t)>& inGroup,
                    const TFlipTest& flips = {});
