// The thin-plate-spline warp of a record's vertices, shared by meshes and point clouds: each
// vertex moves `amount` of the way from its unwarped position toward the spline's image of
// it, taken in world coordinates through the record's matrix.
#pragma once

#include <vector>

#include "math/geometry/matrix_ops.h"
#include "math/linalg/thin_plate_spline.h"

// The unwarped positions that every later warp starts from.
template <class Vertex>
void SnapshotVertexPositions(const std::vector<Vertex>& vertices, TVd3Array& unwarped)
{
  unwarped.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    unwarped[i] = {vertices[i].x, vertices[i].y, vertices[i].z};
}

// The spline is planar (two columns, from datasets in the z = 0 plane) or spatial; a
// planar one leaves the world z of every vertex.
template <class Vertex>
void WarpVerticesTPS(std::vector<Vertex>& vertices, const TVd3Array& unwarped,
                     const TMatrix4d& matrix, const T2DRealArray& Xinit,
                     const T2DRealArray& Wmatrix, double amount)
{
  if (Xinit.empty()) return;
  const int32_t dims = Xinit[0].size() < 3 ? 2 : 3;
  const TMatrix4d inverse = MatrixInverse4x4D(matrix);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const vectord3& o = unwarped[i];
    const TVector4d w = MatrixProjectVector4D({o[0], o[1], o[2], 1.0}, matrix);
    double tx = w[0], ty = w[1], tz = w[2];
    TPSWarpPoint(dims, w[0], w[1], w[2], tx, ty, tz, Xinit, Wmatrix);
    const TVector4d t = MatrixProjectVector4D({tx, ty, tz, 1.0}, inverse);
    vertices[i].x = static_cast<float>(o[0] + amount * (t[0] - o[0]));
    vertices[i].y = static_cast<float>(o[1] + amount * (t[1] - o[1]));
    vertices[i].z = static_cast<float>(o[2] + amount * (t[2] - o[2]));
  }
}
