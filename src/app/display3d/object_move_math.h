#pragma once
// Small vector and matrix helpers of the object moves of the 3D view (arrow keys and
// handle drags).

#include <cmath>

#include "framework/vector_types.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/linalg/svd.h"

namespace object_move {

inline constexpr double kDegrees = M_PI / 180.0;

inline TVector4f Point(const vector3& v)
{
  return {v[0], v[1], v[2], 1.0f};
}

inline vector3 Sub(const vector3& a, const vector3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline vector3 Cross(const vector3& a, const vector3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline float Dot(const vector3& a, const vector3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline vector3 Normalise(const vector3& v)
{
  const float l = std::sqrt(Dot(v, v));
  return l == 0 ? v : vector3{v[0] / l, v[1] / l, v[2] / l};
}

inline vector3 Scaled(const vector3& v, float f)
{
  return {v[0] * f, v[1] * f, v[2] * f};
}

inline vector3 Add(const vector3& a, const vector3& b)
{
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

inline vector3 Project(const vector3& p, const TMatrix4d& m)
{
  const TVector4f r = MatrixProjectVector4S(Point(p), m);
  return {r[0], r[1], r[2]};
}

inline TMatrix4d Translation(const vector3& t)
{
  return MatrixTranslate4x4D(MatrixIdentity4x4D(), t[0], t[1], t[2], true);
}

inline TMatrix4d RotationAbout(const vector3& p, const vector3& d, float a)
{
  return MatrixRotationAboutLine4x4D(Point(p), Point(d), a, true);
}

inline TMatrix4d RotationThrough(const vector3& p, const vector3& q, float a)
{
  return MatrixRotationAboutLine4x4D(Point(p), Point(q), a, false);
}

// The upper-left 3 x 3 block made a pure rotation: U V^T of its decomposition.
inline void Orthonormalise(TMatrix4d& m)
{
  T2DRealArray A(3, std::vector<double>(3));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) A[i][j] = m[4 * i + j];
  T1DRealVector w;
  T2DRealArray V;
  RealMatrixSVD(A, w, V, true);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += A[i][k] * V[j][k];
      m[4 * i + j] = sum;
    }
}

}  // namespace object_move
