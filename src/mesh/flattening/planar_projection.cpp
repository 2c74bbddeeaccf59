// A flat mesh the simple way: vertices projected onto a coordinate plane of the world.

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"

void TMeshSurface::FlattenPlain(int32_t plane, bool selected)
{
  if (plane < 0 || plane > 2) return;
  const TMatrix4d inverse = MatrixInverse4x4D(theMatrix);
  for (TMeshVertex& v : vertices) {
    if (selected && (v.bitFlag & 1) == 0) continue;
    TVector4f q = MatrixProjectVector4S({v.x, v.y, v.z, 1.0f}, theMatrix);
    q[size_t(2 - plane)] = 0;
    const TVector4f r = MatrixProjectVector4S(q, inverse);
    v.x = r[0];
    v.y = r[1];
    v.z = r[2];
  }
  SurfaceHasChangedSoUpdateDependents({tcAll});
}
