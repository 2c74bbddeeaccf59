#include "render/opengl_camera.h"

#include "render/matrix_stack.h"
#include "render/render_foundation.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

vector3 Add(const vector3& a, const vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

vector3 Mul(const vector3& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }

vector3 Cross(const vector3& a, const vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Length(const vector3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

vector3 Normalize(const vector3& a) {
  const float len = Length(a);
  return len > 0.0f ? vector3{a[0] / len, a[1] / len, a[2] / len} : a;
}

// Matrix (given as rows) times column vector.
vector3 Apply(const float m[3][3], const vector3& v) {
  vector3 r;
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return r;
}

}  // namespace

vector3 RotateAboutAxis(const vector3& v, const vector3& a, float theta) {
  const float d = std::sqrt(a[1] * a[1] + a[2] * a[2]);
  const float c = std::cos(theta), s = std::sin(theta);
  vector3 r = v;
  if (d != 0.0f) {
    const float rx[3][3] = {{1, 0, 0}, {0, a[2] / d, -a[1] / d}, {0, a[1] / d, a[2] / d}};
    r = Apply(rx, r);
  }
  const float ry[3][3] = {{d, 0, -a[0]}, {0, 1, 0}, {a[0], 0, d}};
  const float rz[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
  const float ryInv[3][3] = {{d, 0, a[0]}, {0, 1, 0}, {-a[0], 0, d}};
  r = Apply(ryInv, Apply(rz, Apply(ry, r)));
  if (d != 0.0f) {
    const float rxInv[3][3] = {{1, 0, 0}, {0, a[2] / d, a[1] / d}, {0, -a[1] / d, a[2] / d}};
    r = Apply(rxInv, r);
  }
  return r;
}

TOpenGlCamera::TOpenGlCamera() { Reset(); }

void TOpenGlCamera::Reset() {
  cameraPos.dist = static_cast<float>(DefaultCameraDistance);
  cameraPos.eye = {0, 0, 1};
  cameraPos.up = {0, 1, 0};
  cameraPos.side = {1, 0, 0};
  cameraPos.origin = Mul(cameraPos.eye, cameraPos.dist);
  cameraPos.pos = {0, 0, 0};
}

void TOpenGlCamera::UpdateMatrix() {
  TGLCameraPos& c = cameraPos;
  for (int i = 0; i < 3; ++i) c.origin[i] = static_cast<float>(double(c.eye[i]) * c.dist);
  CameraStack->LoadIdentity();
  CameraStack->LookAt(c.origin[0], c.origin[1], c.origin[2], 0, 0, 0, c.up[0], c.up[1], c.up[2]);
  ModelViewStack->LoadMatrix(CameraStack->GetMatrix());
  ModelViewStack->Translate(-c.pos[0], -c.pos[1], -c.pos[2]);
  CameraStack->Translate(c.origin[0], c.origin[1], c.origin[2]);
}

void TOpenGlCamera::RotateBasis(const vector3& axis, float theta) {
  cameraPos.eye = RotateAboutAxis(cameraPos.eye, axis, theta);
  cameraPos.side = RotateAboutAxis(cameraPos.side, axis, theta);
  cameraPos.up = Normalize(Cross(cameraPos.eye, cameraPos.side));
}

void TOpenGlCamera::Orbit(float x, float y, int32_t m) {
  if (x == 0.0f && y == 0.0f) return;
  const vector3 mv = Add(Mul(cameraPos.side, x), Mul(cameraPos.up, y));
  const vector3 axis = Normalize(Cross(cameraPos.eye, mv));
  const float theta = static_cast<float>(Length(mv) / double(m) * kPi);
  RotateBasis(axis, theta);
  UpdateMatrix();
}

void TOpenGlCamera::OrbitZ(float z) {
  const float theta = z / 200.0f;
  cameraPos.side = RotateAboutAxis(cameraPos.side, cameraPos.eye, theta);
  cameraPos.up = Normalize(Cross(cameraPos.eye, cameraPos.side));
  UpdateMatrix();
}

void TOpenGlCamera::OrbitVector(const vector3& rotV) {
  const float theta = Length(rotV);
  const vector3 n = Normalize(rotV);
  const vector3 axis = Normalize(
      Add(Add(Mul(cameraPos.side, n[0]), Mul(cameraPos.eye, n[1])), Mul(cameraPos.up, n[2])));
  RotateBasis(axis, theta);
  UpdateMatrix();
}

void TOpenGlCamera::SetRadius(float dr) { cameraPos.dist = dr; }

void TOpenGlCamera::Translate(float x, float y, float z) {
  cameraPos.pos = Add(cameraPos.pos, Add(Add(Mul(cameraPos.side, x), Mul(cameraPos.up, y)), Mul(cameraPos.eye, z)));
  UpdateMatrix();
}

void TOpenGlCamera::LookAt(float x, float y, float z) {
  cameraPos.pos = {x, y, z};
  UpdateMatrix();
}
