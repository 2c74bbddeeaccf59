// One impulse-based step of a mesh as a rigid body: penetrating vertices found in the
// static mesh's signed distance map (or below the ground plane), thinned, and resolved by
// sequential normal impulses with Baumgarte correction; no friction, no restitution.

#include "mesh/solid/rigid_body_step.h"

#include <algorithm>
#include <cmath>

#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/quaternion_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t ContactsPerCell = 20;
constexpr size_t FirstFoundContacts = 500;
constexpr int32_t MaxImpulsePasses = 1000;

// The contact of a point q (the static mesh's own coordinates) with its voxel map, by
// trilinear sampling; false outside the map or outside the static mesh. The gradient of the
// samples points out of the mesh.
bool SampleVoxelmap(const TMeshSurface& S, const vectord3& q, double& depth, vectord3& gradient)
{
  const TStaticVoxels& map = S.theVoxelmap;
  if (map.empty() || map[0].empty() || S.voxelmapVoxelSize <= 0) return false;
  const int32_t nz = int32_t(map.size()), ny = int32_t(map[0].size()),
                nx = int32_t(map[0][0].size());
  const vectord3 f = VectorScale3D(VectorSub3D(q, S.voxelmapGridOrigin), 1 / S.voxelmapVoxelSize);
  // Truncation towards zero: a coordinate just below 0 still samples voxel 0.
  const int32_t i = int32_t(f[0]), j = int32_t(f[1]), l = int32_t(f[2]);
  if (f[0] <= -1 || f[1] <= -1 || f[2] <= -1 || i >= nx - 1 || j >= ny - 1 || l >= nz - 1)
    return false;
  const double a = f[0] - i, b = f[1] - j, c = f[2] - l;
  const auto d = [&](int32_t di, int32_t dj, int32_t dl) {
    return double(map[size_t(l + dl)][size_t(j + dj)][size_t(i + di)].dist);
  };
  depth = (1 - a) * (1 - b) * (1 - c) * d(0, 0, 0) + a * (1 - b) * (1 - c) * d(1, 0, 0) +
          (1 - a) * b * (1 - c) * d(0, 1, 0) + a * b * (1 - c) * d(1, 1, 0) +
          (1 - a) * (1 - b) * c * d(0, 0, 1) + a * (1 - b) * c * d(1, 0, 1) +
          (1 - a) * b * c * d(0, 1, 1) + a * b * c * d(1, 1, 1);
  if (!(depth > 0)) return false;
  gradient = {d(0, 0, 0) + d(0, 1, 0) + d(0, 0, 1) + d(0, 1, 1) - d(1, 0, 0) - d(1, 1, 0) -
                  d(1, 0, 1) - d(1, 1, 1),
              d(0, 0, 0) + d(1, 0, 0) + d(0, 0, 1) + d(1, 0, 1) - d(0, 1, 0) - d(1, 1, 0) -
                  d(0, 1, 1) - d(1, 1, 1),
              d(0, 0, 0) + d(1, 0, 0) + d(0, 1, 0) + d(1, 1, 0) - d(0, 0, 1) - d(1, 0, 1) -
                  d(0, 1, 1) - d(1, 1, 1)};
  return true;
}

// Contacts kept at most ContactsPerCell per cell of a grid of about ten cells along the
// mesh's longest side, and independently the first FirstFoundContacts found.
class TContactThinning {
public:
  TContactThinning(const TClipAr& box, double cell) : cell_(cell)
  {
    for (size_t a = 0; a < 3; ++a) {
      const double extent = box[1][a] - box[0][a];
      n_[a] = int32_t(std::ceil(extent / cell)) + 1;
      origin_[a] = box[0][a] - (cell * n_[a] - extent) / 2;
    }
    counts_.assign(size_t(n_[0]) * size_t(n_[1]) * size_t(n_[2]), 0);
    first_.reserve(FirstFoundContacts);
  }

  void Add(const TImpulse& contact, const vectord3& ownPosition)
  {
    size_t index = 0;
    for (size_t a = 3; a-- > 0;) {
      const int32_t c =
          std::clamp(int32_t(std::floor((ownPosition[a] - origin_[a]) / cell_)), 0, n_[a] - 1);
      index = index * size_t(n_[a]) + size_t(c);
    }
    if (counts_[index] < ContactsPerCell) {
      thinned_.push_back(contact);
      ++counts_[index];
    }
    if (first_.size() < FirstFoundContacts) first_.push_back(contact);
  }

  TImpulses Take()
  {
    return thinned_.size() >= first_.size() ? std::move(thinned_) : std::move(first_);
  }

private:
  double cell_;
  std::array<int32_t, 3> n_{};
  vectord3 origin_{};
  std::vector<uint8_t> counts_;
  TImpulses thinned_, first_;
};

// What drives one step: the obstacle (StaticMesh's voxel map, or the plane where
// coordinate plane is 0 when it is null), the summed world force and torque, an
// acceleration along -plane, and whether the velocities are damped afterwards.
struct TStepDrive {
  const TMeshSurface* StaticMesh;
  size_t plane;
  vectord3 force, torque;
  double fall;
  bool damped;
};

void StepRigidBody(TMeshSurface& m, const TStepDrive& drive, double DeltaT)
{
  const TMeshSurface* StaticMesh = drive.StaticMesh;
  double cell = 0;
  for (size_t a = 0; a < 3; ++a)
    cell = std::max(cell, (m.boundingCoords[1][a] - m.boundingCoords[0][a]) / 10);
  if (!(cell > 0)) return;
  TContactThinning thinning(m.boundingCoords, cell);

  const TMatrix4d toStatic =
      StaticMesh ? MatrixMultiply4x4D(m.theMatrix, MatrixInverse4x4D(StaticMesh->theMatrix))
                 : m.theMatrix;
  // The body moves as a rigid pose about its scaled shape: CG is already scaled, and the
  // scale stays as it is.
  const TPose body = PoseOfMatrix4x4D(m.theMatrix);
  const vectord3 G = PoseTransformPoint3D(m.CG, body, true);
  const size_t plane = drive.plane;
  for (size_t k = 0; k < m.vertices.size(); ++k) {
    const vectord3 p{m.vertices[k].x, m.vertices[k].y, m.vertices[k].z};
    const vectord3 q = MatrixTransformPoint3D(p, toStatic);
    TImpulse contact;
    InitImpulse(contact);
    contact.vertex = int32_t(k);
    if (StaticMesh) {
      vectord3 gradient{};
      if (!SampleVoxelmap(*StaticMesh, q, contact.penetration, gradient)) continue;
      contact.cpoint = MatrixTransformPoint3D(p, m.theMatrix);
      contact.cnormal =
          VectorNormalize3D(MatrixTransformDirection3D(gradient, StaticMesh->theMatrix));
    } else {
      if (!(q[plane] < 0)) continue;
      contact.cpoint = q;
      contact.cnormal = {0, 0, 0};
      contact.cnormal[plane] = 1;
      contact.penetration = -q[plane];
    }
    thinning.Add(contact, p);
  }
  m.Impulses = thinning.Take();

  m.rotationQ = body.q;
  vectord3 v = VectorAdd3D(m.velocity, VectorScale3D(drive.force, DeltaT * m.invMass));
  v[plane] -= DeltaT * drive.fall;
  // The inverse inertia in world axes: rows of R are the body axes in the world (p*R).
  const TMatrix4d turned = QuatToMatrix4x4D(body.q);
  const TMatrix3d R{turned[0], turned[1], turned[2], turned[4], turned[5],
                    turned[6], turned[8], turned[9], turned[10]};
  const TMatrix3d W =
      MatrixMultiply3x3D(MatrixMultiply3x3D(MatrixTranspose3x3D(R), m.invInertiaTensor), R);
  vectord3 w =
      VectorAdd3D(m.omega, VectorScale3D(Matrix3x3TransformVector3D(W, drive.torque), DeltaT));

  const double slop = DynamicsPenetration * 0.01;
  for (TImpulse& c : m.Impulses) {
    c.bias = (0.2 / DeltaT) * std::max(0.0, std::min(c.penetration - slop, slop * 10000));
    c.r1 = VectorSub3D(c.cpoint, G);
    const vectord3 turn =
        VectorCross3D(Matrix3x3TransformVector3D(W, VectorCross3D(c.r1, c.cnormal)), c.r1);
    const double k = m.invMass + VectorDot3D(turn, c.cnormal);
    // A body without mass (no area) takes no impulse rather than 1 / 0.
    c.kmass = k > 0 ? 1 / k : 0;
  }
  double previous = 0;
  for (int32_t pass = 0; pass < MaxImpulsePasses && !m.Impulses.empty(); ++pass) {
    double sum = 0;
    for (TImpulse& c : m.Impulses) {
      const double vn = VectorDot3D(VectorAdd3D(VectorCross3D(w, c.r1), v), c.cnormal);
      sum += vn * vn;
      const double old = c.Pn;
      c.Pn = std::max(0.0, old + (c.bias - vn) * c.kmass);
      const vectord3 P = VectorScale3D(c.cnormal, c.Pn - old);
      v = VectorAdd3D(v, VectorScale3D(P, m.invMass));
      w = VectorAdd3D(w, Matrix3x3TransformVector3D(W, VectorCross3D(c.r1, P)));
    }
    if (pass > 0 && std::fabs(sum - previous) / double(m.Impulses.size()) < 1e-5) break;
    previous = sum;
  }

  for (size_t a = 0; a < 3; ++a) {
    if (DynamicsLockTranslation[a]) v[a] = 0;
    if (DynamicsLockRotation[a]) w[a] = 0;
  }
  m.velocity = v;
  m.omega = w;
  const quaternion q = QuatNormalize(m.rotationQ);
  const quaternion dq = QuatMultiply({m.omega[0], m.omega[1], m.omega[2], 0}, q);
  const double half = 0.5 * DeltaT;
  m.rotationQ =
      QuatNormalize({q.x + half * dq.x, q.y + half * dq.y, q.z + half * dq.z, q.w + half * dq.w});
  m.pose = body;
  m.pose.q = m.rotationQ;
  const vectord3 C = QuatRotateVector3D(m.CG, m.rotationQ);
  for (size_t a = 0; a < 3; ++a) m.pose.p[a] = G[a] - C[a] + m.velocity[a] * DeltaT;
  m.theMatrix = PoseToMatrix4x4D(m.pose);
  if (!drive.damped) return;
  const double keep = (100.0 - DynamicsVelocityDamping) / 100.0;
  m.omega = VectorScale3D(m.omega, keep);
  m.velocity = VectorScale3D(m.velocity, keep);
}

}  // namespace

void SolveDynamicV1(TMeshSurface& mesh, const TMeshSurface* StaticMesh, const TVd3Array& ExtForces,
                    const TVd3Array& ExtTorques, double DeltaT)
{
  TStepDrive drive{StaticMesh, size_t(std::clamp(DynamicsPlane, 0, 2)), {0, 0, 0}, {0, 0, 0}, 0,
                   true};
  for (const vectord3& f : ExtForces) drive.force = VectorAdd3D(drive.force, f);
  for (const vectord3& t : ExtTorques) drive.torque = VectorAdd3D(drive.torque, t);
  StepRigidBody(mesh, drive, DeltaT);
}

void DropOnPlane(TMeshSurface& mesh, int32_t thePlane, double DeltaT)
{
  const TStepDrive drive{
      nullptr, size_t(std::clamp(thePlane, 0, 2)), {0, 0, 0}, {0, 0, 0}, GravityAcceleration,
      false};
  StepRigidBody(mesh, drive, DeltaT);
}

// The members of the mesh record forward to the functions above.
void TMeshSurface::SolveDynamicV1(const TMeshSurface* StaticMesh, const TVd3Array& ExtForces,
                                  const TVd3Array& ExtTorques, double DeltaT)
{
  ::SolveDynamicV1(*this, StaticMesh, ExtForces, ExtTorques, DeltaT);
}

void TMeshSurface::DropOnPlane(int32_t thePlane, double DeltaT)
{
  ::DropOnPlane(*this, thePlane, DeltaT);
}
