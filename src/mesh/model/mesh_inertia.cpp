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

// The shell's tensor about refPt, the corners given by corner(half-edge). A uniform
// triangle of mass dm with corners p0, p1, p2 has the second moment about the origin
// dm / 12 (p0 p0' + p1 p1' + p2 p2' + s s'), s = p0 + p1 + p2; the moments of all
// triangles are summed and turned into the tensor once, then moved to refPt by
// parallel axes with the shell's mass.
template <class Corner>
TMatrix3d ShellTensor(int32_t triangles, const Corner& corner, const vectord3& refPt)
{
  double xx = 0, yy = 0, zz = 0, xy = 0, xz = 0, yz = 0, M = 0;
  for (int32_t t = 0; t < triangles; ++t) {
    const std::array<vectord3, 3> p{corner(3 * t), corner(3 * t + 1), corner(3 * t + 2)};
    const vectord3 N = VectorCross3D(VectorSub3D(p[1], p[0]), VectorSub3D(p[2], p[0]));
    const double dm = 0.5 * VectorLength3D(N) * ArealDensity;
    if (dm < 1e-10) continue;
    const vectord3 s = VectorAdd3D(VectorAdd3D(p[0], p[1]), p[2]);
    double mxx = s[0] * s[0], myy = s[1] * s[1], mzz = s[2] * s[2];
    double mxy = s[0] * s[1], mxz = s[0] * s[2], myz = s[1] * s[2];
    for (const vectord3& q : p) {
      mxx += q[0] * q[0], myy += q[1] * q[1], mzz += q[2] * q[2];
      mxy += q[0] * q[1], mxz += q[0] * q[2], myz += q[1] * q[2];
    }
    const double k = dm / 12;
    xx += k * mxx, yy += k * myy, zz += k * mzz;
    xy += k * mxy, xz += k * mxz, yz += k * myz;
    M += dm;
  }
  const vectord3& r = refPt;
  TMatrix3d I{};
  I[0] = yy + zz - M * (r[1] * r[1] + r[2] * r[2]);
  I[4] = xx + zz - M * (r[0] * r[0] + r[2] * r[2]);
  I[8] = xx + yy - M * (r[0] * r[0] + r[1] * r[1]);
  I[1] = I[3] = -xy + M * r[0] * r[1];
  I[2] = I[6] = -xz + M * r[0] * r[2];
  I[5] = I[7] = -yz + M * r[1] * r[2];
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
