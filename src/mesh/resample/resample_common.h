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

// The flips of SwapEdges by the tests options names (swapDelaunayAngle, swapValence), over
// the interior edges both of whose triangles have a group byte inGroup accepts, or over
// all edges when inGroup is empty. No render update (edge_swap.cpp).
void SwapEdgesWhere(TMeshSurface& m, int32_t options, const std::function<bool(uint8_t)>& inGroup);
