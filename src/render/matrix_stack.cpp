/*
 * Keeps a growable stack of 4x4 matrices that works like the fixed-function OpenGL matrix calls.
 * Matrices are flat arrays with the translation in elements 12 to 14, applied to row vectors.
 * Ortho, LookAt, Translate, Scale and Rotate build a matrix and hand it to MultMatrix, which puts
 * it in front of the current top, so the transformation added last acts first on a point. The
 * three global stacks start as null and have to be assigned before use.
 */
#include "render/matrix_stack.h"

#include <cmath>
#include <numbers>

#include "math/geometry/matrix_ops.h"

T3DMatrixStack* CameraStack = nullptr;
T3DMatrixStack* ModelViewStack = nullptr;
T3DMatrixStack* ProjectionStack = nullptr;

T3DMatrixStack::T3DMatrixStack() : FStack(3, TMatrix4d{})
{
  // Only the bottom entry needs a value, because PushMatrix overwrites a higher one before it is
  // used.
  FStack[0] = MatrixIdentity4x4D();
}

void T3DMatrixStack::PushMatrix()
{
  ++FStackPointer;
  // Grows by one entry when the stack is full and is not shrunk by PopMatrix, so later pushes
  // reuse the space.
  if (static_cast<size_t>(FStackPointer) >= FStack.size()) FStack.resize(FStackPointer + 1);
  FStack[FStackPointer] = FStack[FStackPointer - 1];
}

void T3DMatrixStack::PopMatrix()
{
  // At the bottom a surplus pop does nothing, which keeps the index from going negative.
  if (FStackPointer > 0) --FStackPointer;
}

TMatrix4d T3DMatrixStack::GetMatrix() const
{
  return FStack[FStackPointer];
}

TMatrix4f T3DMatrixStack::GetMatrixf() const
{
  return MatrixToSingle4x4D(FStack[FStackPointer]);
}

void T3DMatrixStack::LoadIdentity()
{
  FStack[FStackPointer] = MatrixIdentity4x4D();
}

void T3DMatrixStack::LoadMatrix(const TMatrix4d& aM)
{
  FStack[FStackPointer] = aM;
}

void T3DMatrixStack::MultMatrix(const TMatrix4d& aM)
{
  // With row vectors p * aM * top applies aM first; swapping the arguments would reverse the
  // effect of every call built on this one.
  FStack[FStackPointer] = MatrixMultiply4x4D(aM, FStack[FStackPointer]);
}

void T3DMatrixStack::Ortho(double left, double right, double bottom, double top, double nearVal,
                           double farVal)
{
  // Maps the box to -1..1 on each axis: left -10 and right 10 give o[0] = 0.1, so x = 10 lands on
  // 1. Opposite bounds must differ, or the divisions are by zero.
  TMatrix4d o = MatrixIdentity4x4D();
  o[0] = 2.0 / (right - left);
  o[5] = 2.0 / (top - bottom);
  o[10] = -2.0 / (farVal - nearVal);
  o[12] = -(right + left) / (right - left);
  o[13] = -(top + bottom) / (top - bottom);
  o[14] = -(farVal + nearVal) / (farVal - nearVal);
  MultMatrix(o);
}

void T3DMatrixStack::LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
                            double centerZ, double upX, double upY, double upZ)
{
  double f[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
  const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  // A zero vector, as when eye and center coincide, is left as it is instead of being divided by
  // 0.
  if (fl > 0.0)
    for (double& c : f) c /= fl;
  double u[3] = {upX, upY, upZ};
  const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  if (ul > 0.0)
    for (double& c : u) c /= ul;
  const double s[3] = {f[1] * u[2] - f[2] * u[1], f[2] * u[0] - f[0] * u[2],
                       f[0] * u[1] - f[1] * u[0]};
  double sn[3] = {s[0], s[1], s[2]};
  const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  if (sl > 0.0)
    for (double& c : sn) c /= sl;
  const double uu[3] = {sn[1] * f[2] - sn[2] * f[1], sn[2] * f[0] - sn[0] * f[2],
                        sn[0] * f[1] - sn[1] * f[0]};
  TMatrix4d r = MatrixIdentity4x4D();
  for (int i = 0; i < 3; ++i) {
    r[4 * i + 0] = s[i];
    r[4 * i + 1] = uu[i];
    // Negated because the view looks down the negative z axis.
    r[4 * i + 2] = -f[i];
  }
  MultMatrix(r);
  // Added after the rotation and so applied before it: the eye moves to the origin first, then the
  // axes turn.
  Translate(-eyeX, -eyeY, -eyeZ);
}

void T3DMatrixStack::Translate(double x, double y, double z)
{
  TMatrix4d t = MatrixIdentity4x4D();
  t[12] = x;
  t[13] = y;
  t[14] = z;
  MultMatrix(t);
}

void T3DMatrixStack::Scale(double sx, double sy, double sz)
{
  TMatrix4d s = MatrixIdentity4x4D();
  s[0] = sx;
  s[5] = sy;
  s[10] = sz;
  MultMatrix(s);
}

void T3DMatrixStack::Rotate(double angle, double x, double y, double z)
{
  const double len = std::sqrt(x * x + y * y + z * z);
  // A zero axis has no direction, so the top matrix stays unchanged.
  if (len == 0.0) return;
  x /= len;
  y /= len;
  z /= len;
  // The angle is in degrees. Turning 90 about z gives r[1] = 1 and r[4] = -1, which takes (1, 0,
  // 0) to (0, 1, 0).
  const double a = angle * std::numbers::pi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double t = 1.0 - c;
  TMatrix4d r = MatrixIdentity4x4D();
  r[0] = x * x * t + c;
  r[1] = x * y * t + z * s;
  r[2] = x * z * t - y * s;
  r[4] = x * y * t - z * s;
  r[5] = y * y * t + c;
  r[6] = y * z * t + x * s;
  r[8] = x * z * t + y * s;
  r[9] = y * z * t - x * s;
  r[10] = z * z * t + c;
  MultMatrix(r);
}
