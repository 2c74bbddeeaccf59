// One position-based step of a mesh falling as a rigid body onto a coordinate plane:
// thirty substeps of free motion, each penetrating vertex pushed back onto the plane by a
// correction of the body's centre and rotation, velocities derived from the change. The
// locked axes of the movement constraints take neither motion nor correction.

#include "mesh/solid/drop_plane_pbd.h"

#include <algorithm>
#include <array>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/quaternion_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t Substeps = 30;

// q advanced by the angular velocity w over time h, normalised.
quaternion Integrate(const quaternion& q, const vectord3& w, double h)
{
  const quaternion dq = QuatMultiply({w[0], w[1], w[2], 0}, q);
  return QuatNormalize(
      QuatAdd(q, {0.5 * h * dq.x, 0.5 * h * dq.y, 0.5 * h * dq.z, 0.5 * h * dq.w}));
}

// u without its components along the locked world axes.
vectord3 Unlocked(vectord3 u, const std::array<bool, 3>& locked)
{
  for (size_t k = 0; k < 3; ++k)
    if (locked[k]) u[k] = 0;
  return u;
}

}  // namespace

void DropOnPlanePBD(TMeshSurface& mesh, int32_t thePlane, double DeltaT)
{
  const size_t a = size_t(std::clamp(thePlane, 0, 2));
  const double g = GravityAcceleration;
  vectord3 c = PoseTransformPoint3D(mesh.CG, mesh.pose, true);  // CG is already scaled
  quaternion q = mesh.pose.q;
  vectord3 v = Unlocked(mesh.velocity, DynamicsLockTranslation);
  vectord3 w = Unlocked(mesh.omega, DynamicsLockRotation);

  std::vector<vectord3> offsets(mesh.vertices.size());
  for (size_t k = 0; k < mesh.vertices.size(); ++k)
    offsets[k] =
        VectorSub3D({mesh.vertices[k].x * mesh.pose.s[0], mesh.vertices[k].y * mesh.pose.s[1],
                     mesh.vertices[k].z * mesh.pose.s[2]},
                    mesh.CG);
  const auto height = [&](size_t k, const quaternion& rot, const vectord3& centre) {
    return (VectorAdd3D(QuatRotateVector3D(offsets[k], rot), centre))[a];
  };

  // Vertices below the plane now or after 1.2 steps of free fall at twice its distance.
  const double h = 1.2 * DeltaT;
  const quaternion qh = Integrate(q, w, h);
  vectord3 ch = VectorAdd3D(c, VectorScale3D(v, h));
  ch[a] -= h * h * g;
  std::vector<size_t> candidates;
  candidates.reserve(mesh.vertices.size());
  for (size_t k = 0; k < mesh.vertices.size(); ++k)
    if (height(k, q, c) < 0 || height(k, qh, ch) < 0) candidates.push_back(k);

  vectord3 n{0, 0, 0};
  n[a] = 1;
  const double step = DeltaT / Substeps;
  for (int32_t sub = 0; sub < Substeps; ++sub) {
    const vectord3 cPrev = c;
    const quaternion qPrev = q;
    v[a] -= step * g;
    v = Unlocked(v, DynamicsLockTranslation);
    c = VectorAdd3D(c, VectorScale3D(v, step));
    q = Integrate(q, w, step);
    for (const size_t k : candidates) {
      const vectord3 x = VectorAdd3D(QuatRotateVector3D(offsets[k], q), c);
      const double C = -x[a];
      if (!(C > 0)) continue;
      const vectord3 rho = VectorSub3D(x, c);
      const vectord3 rhoBody = QuatRotateVector3D(VectorCross3D(rho, n), QuatConjugate(q));
      const double weight = VectorDot3D(rhoBody, Matrix3x3TransposeTransformVector3D(
                                                     mesh.invInertiaTensor, rhoBody)) +
                            mesh.invMass;
      // A body without mass (no area) cannot be corrected: the candidate is skipped.
      if (!(weight > 0)) continue;
      const vectord3 delta = VectorScale3D(n, C / weight);
      c = VectorAdd3D(c, Unlocked(VectorScale3D(delta, mesh.invMass), DynamicsLockTranslation));
      const vectord3 turnBody = Matrix3x3TransposeTransformVector3D(
          mesh.invInertiaTensor, QuatRotateVector3D(VectorCross3D(rho, delta), QuatConjugate(q)));
      const vectord3 turn = Unlocked(QuatRotateVector3D(turnBody, q), DynamicsLockRotation);
      const quaternion dq = QuatMultiply({0.5 * turn[0], 0.5 * turn[1], 0.5 * turn[2], 0}, q);
      q = QuatNormalize(QuatAdd(q, dq));
    }
    v = VectorScale3D(VectorSub3D(c, cPrev), 1 / step);
    const quaternion dq = QuatMultiply(q, QuatConjugate(qPrev));
    w = Unlocked(VectorScale3D({dq.x, dq.y, dq.z}, (dq.w < 0 ? -2 : 2) / step),
                 DynamicsLockRotation);
    w[a] *= 0.99;
    if (v[a] > 0) v[a] = 0;
  }

  mesh.velocity = v;
  mesh.omega = w;
  mesh.pose.q = q;
  mesh.pose.p = VectorSub3D(c, QuatRotateVector3D(mesh.CG, q));
  mesh.theMatrix = PoseToMatrix4x4D(mesh.pose);
}

void TMeshSurface::DropOnPlanePBD(int32_t thePlane, double DeltaT)
{
  ::DropOnPlanePBD(*this, thePlane, DeltaT);
}
