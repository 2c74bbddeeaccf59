#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr double ArealDensity = 0.001;

vectord3 Sub(const vectord3& a, const vectord3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

vectord3 Cross(const vectord3& a, const vectord3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const vectord3& a, const vectord3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Length(const vectord3& a)
{
  return std::sqrt(Dot(a, a));
}

vectord3 Scaled(const vectord3& a, double s)
{
  return {a[0] * s, a[1] * s, a[2] * s};
}

// The tensor of one triangle of mass dm about the origin: its own tensor about its
// centroid g in its plane's frame, turned into the mesh axes and moved by parallel axes.
TMatrix3d TriangleTensor(const std::array<vectord3, 3>& p, double dm, const vectord3& n,
                         const vectord3& e1)
{
  const vectord3 g = Scaled(
      {p[0][0] + p[1][0] + p[2][0], p[0][1] + p[1][1] + p[2][1], p[0][2] + p[1][2] + p[2][2]},
      1.0 / 3);
  const vectord3 u = Scaled(e1, 1 / Length(e1));
  const vectord3 v = Cross(n, u);
  double xx = 0, yy = 0, xy = 0;
  for (const vectord3& corner : p) {
    const vectord3 d = Sub(corner, g);
    const double x = Dot(u, d), y = Dot(v, d);
    xx += x * x;
    yy += y * y;
    xy += x * y;
  }
  const double k = dm / 12;
  // L in the frame (u, v, n); B has the rows u, v, n; T = B^T L B.
  const TMatrix3d L{k * yy, -k * xy, 0, -k * xy, k * xx, 0, 0, 0, k * (xx + yy)};
  const std::array<vectord3, 3> B{u, v, n};
  TMatrix3d T{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          sum += B[size_t(i)][size_t(r)] * L[size_t(i * 3 + j)] * B[size_t(j)][size_t(c)];
      T[size_t(r * 3 + c)] = sum;
    }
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

}  // namespace

void TMeshSurface::CalcInertiaTensor(const vectord3& refPt, bool worldCoords)
{
  TMatrix3d I{};
  double M = 0;
  const auto corner = [&](int32_t h) {
    const TMeshVertex& vertex = vertices[size_t(edges[size_t(h)].v)];
    const vectord3 p{vertex.x, vertex.y, vertex.z};
    return worldCoords ? MatrixTransformPoint3D(p, theMatrix) : p;
  };
  for (int32_t t = 0; t < TriangleCount(); ++t) {
    const std::array<vectord3, 3> p{corner(3 * t), corner(3 * t + 1), corner(3 * t + 2)};
    const vectord3 e1 = Sub(p[1], p[0]);
    const vectord3 N = Cross(e1, Sub(p[2], p[0]));
    const double dm = 0.5 * Length(N) * ArealDensity;
    if (dm < 1e-10) continue;
    const TMatrix3d T = TriangleTensor(p, dm, Scaled(N, 1 / Length(N)), e1);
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
  InertiaTensor = I;
}
