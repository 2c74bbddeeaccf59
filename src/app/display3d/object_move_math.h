#pragma once
// Small vector and matrix helpers of the object moves of the 3D view (arrow keys and
// handle drags).

#include <array>
#include <cmath>

#include "document/patient/rad_child.h"
#include "framework/vector_types.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/geometry/orthonormalize.h"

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

// What the handles of a record's widgets move along: the pivot's origin, the ends of its
// unit axes and those axes (world lengths), the record's clip-box centre in world and in
// its own coordinates, and the record's own unit axes in the world.
struct THandleFrame {
  vector3 pivotOrigin;
  std::array<vector3, 3> pivotEnds;
  std::array<vector3, 3> pivotAxes;
  vector3 clipCentre;
  vector3 clipCentreLocal;
  std::array<vector3, 3> recordAxes;
};

inline THandleFrame HandleFrameOf(const TRadChild& record, const TMatrix4d& pivot)
{
  THandleFrame f;
  const vector3 o = f.pivotOrigin = Project({0, 0, 0}, pivot);
  const vector3 origin = Project({0, 0, 0}, record.theMatrix);
  for (int k = 0; k < 3; ++k) {
    vector3 e{0, 0, 0};
    e[size_t(k)] = 1;
    f.pivotEnds[size_t(k)] = Project(e, pivot);
    f.pivotAxes[size_t(k)] = Sub(f.pivotEnds[size_t(k)], o);
    f.recordAxes[size_t(k)] = Normalise(Sub(Project(e, record.theMatrix), origin));
  }
  const TVector4f cw = record.ObjectClipCenter(true);
  const TVector4f cl = record.ObjectClipCenter(false);
  f.clipCentre = {cw[0], cw[1], cw[2]};
  f.clipCentreLocal = {cl[0], cl[1], cl[2]};
  return f;
}

}  // namespace object_move
