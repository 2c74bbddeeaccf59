/*
 * Keeps a viewing frame (eye, side, up) and a target point and turns them into matrices. Turning
 * changes the frame, moving changes pos, and both then go through UpdateMatrix, which overwrites
 * the tops of CameraStack and ModelViewStack, so both stacks must exist by then. Reset and
 * SetRadius change cameraPos alone.
 */
#include "render/opengl_camera.h"

#include <cmath>
#include <numbers>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "render/matrix_stack.h"
#include "render/render_foundation.h"

namespace {

vector3 Add(const vector3& a, const vector3& b)
{
  return VectorAdd3S(a, b);
}

vector3 Mul(const vector3& a, float s)
{
  return VectorScale3S(a, s);
}

}  // namespace

// Turns the axis onto +z, rotates by theta about z, then undoes the alignment in reverse order. d
// is the axis length in the yz plane; it is 0 for an axis along x, where the turn about x is
// skipped because it would divide by zero. With a = (0, 1, 0) and a quarter turn, +x becomes -z.
vector3 RotateAboutAxis(const vector3& v, const vector3& a, float theta)
{
  const float d = std::sqrt(a[1] * a[1] + a[2] * a[2]);
  const float c = std::cos(theta), s = std::sin(theta);
  vector3 r = v;
  if (d != 0.0f) {
    const TMatrix3s rx{{{1, 0, 0}, {0, a[2] / d, -a[1] / d}, {0, a[1] / d, a[2] / d}}};
    r = Matrix3x3TransposeTransformVector3S(rx, r);
  }
  const TMatrix3s ry{{{d, 0, -a[0]}, {0, 1, 0}, {a[0], 0, d}}};
  const TMatrix3s rz{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
  const TMatrix3s ryInv{{{d, 0, a[0]}, {0, 1, 0}, {-a[0], 0, d}}};
  r = Matrix3x3TransposeTransformVector3S(
      ryInv, Matrix3x3TransposeTransformVector3S(rz, Matrix3x3TransposeTransformVector3S(ry, r)));
  if (d != 0.0f) {
    const TMatrix3s rxInv{{{1, 0, 0}, {0, a[2] / d, a[1] / d}, {0, -a[1] / d, a[2] / d}}};
    r = Matrix3x3TransposeTransformVector3S(rxInv, r);
  }
  return r;
}

TOpenGlCamera::TOpenGlCamera()
{
  Reset();
}

void TOpenGlCamera::Reset()
{
  cameraPos.dist = static_cast<float>(DefaultCameraDistance);
  cameraPos.eye = {0, 0, 1};
  cameraPos.up = {0, 1, 0};
  cameraPos.side = {1, 0, 0};
  cameraPos.origin = Mul(cameraPos.eye, cameraPos.dist);
  cameraPos.pos = {0, 0, 0};
}

void TOpenGlCamera::UpdateMatrix()
{
  TGLCameraPos& c = cameraPos;
  for (int i = 0; i < 3; ++i) c.origin[i] = static_cast<float>(double(c.eye[i]) * c.dist);
  CameraStack->LoadIdentity();
  CameraStack->LookAt(c.origin[0], c.origin[1], c.origin[2], 0, 0, 0, c.up[0], c.up[1], c.up[2]);
  ModelViewStack->LoadMatrix(CameraStack->GetMatrix());
  // Applies before the look-at, so a point is first made relative to the target.
  ModelViewStack->Translate(-c.pos[0], -c.pos[1], -c.pos[2]);
  // Cancels the translation inside the look-at and leaves the bare rotation; ModelViewStack must
  // have its copy before this.
  CameraStack->Translate(c.origin[0], c.origin[1], c.origin[2]);
}

void TOpenGlCamera::RotateBasis(const vector3& axis, float theta)
{
  cameraPos.eye = RotateAboutAxis(cameraPos.eye, axis, theta);
  cameraPos.side = RotateAboutAxis(cameraPos.side, axis, theta);
  // Derived again instead of rotated, which keeps up at unit length and perpendicular to the other
  // two.
  cameraPos.up = VectorNormalize3S(VectorCross3S(cameraPos.eye, cameraPos.side));
}

void TOpenGlCamera::Orbit(float x, float y, int32_t m)
{
  if (x == 0.0f && y == 0.0f) return;
  const vector3 mv = Add(Mul(cameraPos.side, x), Mul(cameraPos.up, y));
  // This axis swings eye towards mv. From the reset state, x = 100, y = 0, m = 400 turns by pi/4
  // about +y, and eye becomes about (0.71, 0, 0.71).
  const vector3 axis = VectorNormalize3S(VectorCross3S(cameraPos.eye, mv));
  const float theta = static_cast<float>(VectorLength3S(mv) / double(m) * std::numbers::pi);
  RotateBasis(axis, theta);
  UpdateMatrix();
}

void TOpenGlCamera::OrbitZ(float z)
{
  const float theta = z / 200.0f;
  cameraPos.side = RotateAboutAxis(cameraPos.side, cameraPos.eye, theta);
  cameraPos.up = VectorNormalize3S(VectorCross3S(cameraPos.eye, cameraPos.side));
  UpdateMatrix();
}

void TOpenGlCamera::OrbitVector(const vector3& rotV)
{
  const float theta = VectorLength3S(rotV);
  const vector3 n = VectorNormalize3S(rotV);
  const vector3 axis = VectorNormalize3S(
      Add(Add(Mul(cameraPos.side, n[0]), Mul(cameraPos.eye, n[1])), Mul(cameraPos.up, n[2])));
  RotateBasis(axis, theta);
  UpdateMatrix();
}

void TOpenGlCamera::SetRadius(float dr)
{
  cameraPos.dist = dr;
}

void TOpenGlCamera::Translate(float x, float y, float z)
{
  cameraPos.pos = Add(
      cameraPos.pos, Add(Add(Mul(cameraPos.side, x), Mul(cameraPos.up, y)), Mul(cameraPos.eye, z)));
  UpdateMatrix();
}

void TOpenGlCamera::LookAt(float x, float y, float z)
{
  cameraPos.pos = {x, y, z};
  UpdateMatrix();
}
