#pragma once
// Corner reads and conversions between world and mesh coordinates shared by the
// mesh queries.

#include "framework/vector_types.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"

namespace mesh_query {

inline vector3 PosS(const TMeshSurface& m, int32_t halfEdge)
{
  const TMeshVertex& v = m.vertices[m.edges[halfEdge].v];
  return vector3{v.x, v.y, v.z};
}

inline vectord3 PosD(const TMeshSurface& m, int32_t halfEdge)
{
  const TMeshVertex& v = m.vertices[m.edges[halfEdge].v];
  return vectord3{v.x, v.y, v.z};
}

// A point through m with w = 1, as Singles (divided by w when it is neither 0 nor 1).
inline vector3 ProjectS(const vectord3& p, const TMatrix4d& m)
{
  const TVector4f r = MatrixProjectVector4S(TVector4f{float(p[0]), float(p[1]), float(p[2]), 1.0f}, m);
  return vector3{r[0], r[1], r[2]};
}

inline vectord3 Widen(const vector3& p)
{
  return vectord3{p[0], p[1], p[2]};
}

}  // namespace mesh_query
