// The rigid-body properties of a mesh taken as a thin shell of uniform areal density.

#include <algorithm>
#include <cmath>

#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/quaternion_ops.h"
#include "math/geometry/sym_eigen3.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr double ArealDensity = 0.001;

// The tensor of one triangle of mass dm about the origin: its own tensor about its
// centroid g in its plane's frame (u along the first edge, n the unit normal), turned into
// the mesh axes and moved by parallel axes.
TMatrix3d TriangleTensor(const std::array<vectord3, 3>& p, double dm, const vectord3& n,
                         const vectord3& e1)
{
  const vectord3 g = VectorScale3D(VectorAdd3D(VectorAdd3D(p[0], p[1]), p[2]), 1.0 / 3);
  const vectord3 u = VectorScale3D(e1, 1 / VectorLength3D(e1));
  const vectord3 v = VectorCross3D(n, u);
  double xx = 0, yy = 0, xy = 0;
  for (const vectord3& corner : p) {
    const vectord3 d = VectorSub3D(corner, g);
    const double x = VectorDot3D(u, d), y = VectorDot3D(v, d);
    xx += x * x;
    yy += y * y;
    xy += x * y;
  }
  const double k = dm / 12;
  const TMatrix3d L{k * yy, -k * xy, 0, -k * xy, k * xx, 0, 0, 0, k * (xx + yy)};
  const TMatrix3d B{u[0], u[1], u[2], v[0], v[1], v[2], n[0], n[1], n[2]};
  TMatrix3d T = MatrixMultiply3x3D(MatrixMultiply3x3D(MatrixTranspose3x3D(B), L), B);
  T[0] += dm * (g[1] * g[1] + g[2] * g[2]);
  T[4] += dm * (g[0] * g[0] + g[2] * g[2]);
  T[8] += dm * (g[0] * g[0] + g[1] * g[1]);
  T[1] -= dm * g[0] * g[1];
  T[2] -= dm * g[0] * g[2];
  T[5] -= dm * g[1] * g[2];
  T[3] = T[1];
  T[6] = T[2];
  T[7] = T[5];
  return T;
}

// The shell's tensor about refPt, the corners given by corner(half-edge) in the frame of refPt.
template <class Corner>
TMatrix3d ShellTensor(int32_t triangles, const Corner& corner, const vectord3& refPt)
{
  TMatrix3d I = MatrixZero3x3D();
  double M = 0;
  for (int32_t t = 0; t < triangles; ++t) {
    const std::array<vectord3, 3> p{corner(3 * t), corner(3 * t + 1), corner(3 * t + 2)};
    const vectord3 e1 = VectorSub3D(p[1], p[0]);
    const vectord3 N = VectorCross3D(e1, VectorSub3D(p[2], p[0]));
    const double dm = 0.5 * VectorLength3D(N) * ArealDensity;
    if (dm < 1e-10) continue;
    const TMatrix3d T = TriangleTensor(p, dm, VectorScale3D(N, 1 / VectorLength3D(N)), e1);
    for (size_t i = 0; i < 9; ++i) I[i] += T[i];
    M += dm;
  }
  const vectord3& r = refPt;
  I[0] -= M * (r[1] * r[1] + r[2] * r[2]);
  I[4] -= M * (r[0] * r[0] + r[2] * r[2]);
  I[8] -= M * (r[0] * r[0] + r[1] * r[1]);
  I[1] += M * r[0] * r[1];
  I[2] += M * r[0] * r[2];
  I[5] += M * r[1] * r[2];
  I[3] = I[1];
  I[6] = I[2];
  I[7] = I[5];
  return I;
}

}  // namespace

void TMeshSurface::CalcInertiaTensor(const vectord3& refPt, bool worldCoords)
{
  InertiaTensor = ShellTensor(
      TriangleCount(),
      [&](int32_t h) {
        const TMeshVertex& vertex = vertices[size_t(edges[size_t(h)].v)];
        const vectord3 p{vertex.x, vertex.y, vertex.z};
        return worldCoords ? MatrixTransformPoint3D(p, theMatrix) : p;
      },
      refPt);
}

TMatrix3d TMeshSurface::CalcInertiaTensorScaled(const vectord3& scaling,
                                                const vectord3& refPt) const
{
  return ShellTensor(
      TriangleCount(),
      [&](int32_t h) {
        const TMeshVertex& vertex = vertices[size_t(edges[size_t(h)].v)];
        return vectord3{vertex.x * scaling[0], vertex.y * scaling[1], vertex.z * scaling[2]};
      },
      refPt);
}

void TMeshSurface::CalcDynamicsVariables()
{
  pose = PoseOfMatrix4x4D(theMatrix);
  mass = MeshAreaScaled(pose.s) * ArealDensity;
  invMass = mass != 0 ? 1 / mass : 0;
  CG = MeshCentroidScaled(pose.s);
  InertiaTensor = CalcInertiaTensorScaled(pose.s, CG);
  invInertiaTensor = MatrixInverse3x3D(InertiaTensor);
  // A shell without a tensor (no triangle above the mass threshold) has nothing to invert:
  // its inverse is zero rather than the 0 / 0 of the cofactors.
  for (const double entry : invInertiaTensor)
    if (!std::isfinite(entry)) {
      invInertiaTensor = MatrixZero3x3D();
      break;
    }
  T3Vectors axes{};
  vectord3 moments{};
  SymmetricEigen3x3(InertiaTensor, axes, moments);
  // A diagonal tensor comes back in axis order: the moments are kept ascending.
  std::array<size_t, 3> order{0, 1, 2};
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return moments[a] < moments[b]; });
  for (size_t i = 0; i < 3; ++i) {
    eigenVectors[i] = axes[order[i]];
    eigenValues[i] = moments[order[i]];
  }
  velocity = {0, 0, 0};
  omega = {0, 0, 0};
  rotationQ = QuatFromMatrix4x4D(theMatrix);
}
