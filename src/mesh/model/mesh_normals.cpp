// Vertex normals: the angle-weighted sum of the unit face normals around each vertex,
// in Single with products and roots formed in Double.

#include <algorithm>
#include <cmath>

#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

struct FaceFrame {
  float d1[3], d2[3], d3[3];
  float u[3];  // unit face normal
  bool degenerate;
};

float DotS(const float* a, const float* b)
{
  return static_cast<float>(double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]);
}

double Angle(double dot, float sqA, float sqB)
{
  return std::acos(std::clamp(dot / std::sqrt(double(sqA) * double(sqB)), -1.0, 1.0));
}

double Dot(const float* a, const float* b)
{
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

FaceFrame Frame(const TMeshVertex& A, const TMeshVertex& B, const TMeshVertex& C)
{
  FaceFrame f{};
  const float pa[3] = {A.x, A.y, A.z}, pb[3] = {B.x, B.y, B.z}, pc[3] = {C.x, C.y, C.z};
  for (int k = 0; k < 3; ++k) {
    f.d1[k] = pb[k] - pa[k];
    f.d2[k] = pc[k] - pa[k];
    f.d3[k] = pc[k] - pb[k];
  }
  const float n[3] = {static_cast<float>(double(f.d1[1]) * f.d2[2] - double(f.d1[2]) * f.d2[1]),
                      static_cast<float>(double(f.d1[2]) * f.d2[0] - double(f.d1[0]) * f.d2[2]),
                      static_cast<float>(double(f.d1[0]) * f.d2[1] - double(f.d1[1]) * f.d2[0])};
  const float L = static_cast<float>(std::sqrt(Dot(n, n)));
  f.degenerate = !(L > 0) || !std::isfinite(L);
  if (!f.degenerate)
    for (int k = 0; k < 3; ++k) f.u[k] = static_cast<float>(double(n[k]) / L);
  return f;
}

// Corner angles at A, B and C.
void CornerAngles(const FaceFrame& f, double angles[3])
{
  const float s1 = DotS(f.d1, f.d1), s2 = DotS(f.d2, f.d2), s3 = DotS(f.d3, f.d3);
  angles[0] = Angle(Dot(f.d1, f.d2), s1, s2);
  angles[1] = Angle(-Dot(f.d1, f.d3), s1, s3);
  angles[2] = Angle(Dot(f.d2, f.d3), s2, s3);
}

}  // namespace

void TMeshSurface::NormalizeNormals()
{
  for (TMeshVertex& v : vertices) {
    const float n[3] = {v.nx, v.ny, v.nz};
    const float L = static_cast<float>(std::sqrt(Dot(n, n)));
    if (!(L > 0)) continue;
    const float r = 1.0f / L;
    v.nx = n[0] * r;
    v.ny = n[1] * r;
    v.nz = n[2] * r;
  }
}

void TMeshSurface::CalculateVertexNormalsFromFaces(bool all)
{
  std::vector<bool> chosen;
  if (!all) {
    chosen.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const TMeshVertex& v = vertices[i];
      chosen[i] = v.nx == 0 && v.ny == 0 && v.nz == 0;
    }
  }
  auto isChosen = [&](size_t i) { return all || chosen[i]; };
  for (size_t i = 0; i < vertices.size(); ++i)
    if (isChosen(i)) vertices[i].nx = vertices[i].ny = vertices[i].nz = 0;
  for (size_t t = 0; t + 2 < edges.size(); t += 3) {
    const size_t corner[3] = {static_cast<size_t>(edges[t].v), static_cast<size_t>(edges[t + 1].v),
                              static_cast<size_t>(edges[t + 2].v)};
    const FaceFrame f = Frame(vertices[corner[0]], vertices[corner[1]], vertices[corner[2]]);
    if (f.degenerate) continue;
    double angles[3];
    CornerAngles(f, angles);
    for (int c = 0; c < 3; ++c) {
      if (!isChosen(corner[c])) continue;
      TMeshVertex& v = vertices[corner[c]];
      v.nx = static_cast<float>(v.nx + angles[c] * f.u[0]);
      v.ny = static_cast<float>(v.ny + angles[c] * f.u[1]);
      v.nz = static_cast<float>(v.nz + angles[c] * f.u[2]);
    }
  }
  NormalizeNormals();
  SetRenderUpdate(nruNormals);
}

bool TMeshSurface::CalculateAverageNormal(const T1DIntegerArray& tris, vectord3& norm) const
{
  if (tris.empty()) return false;
  norm = {0, 0, 0};
  for (int32_t t : tris) {
    const size_t a = 3 * static_cast<size_t>(t);
    const FaceFrame f = Frame(vertices[static_cast<size_t>(edges.at(a).v)],
                              vertices[static_cast<size_t>(edges.at(a + 1).v)],
                              vertices[static_cast<size_t>(edges.at(a + 2).v)]);
    if (f.degenerate) continue;
    double angles[3];
    CornerAngles(f, angles);
    for (double angle : angles)
      for (size_t k = 0; k < 3; ++k) norm[k] += angle * f.u[k];
  }
  norm = VectorNormalize3D(norm);
  return true;
}

void TMeshSurface::FlipNormals(int32_t sel)
{
  std::vector<bool> marked(vertices.size(), sel <= 0);
  if (sel > 0)
    for (size_t t = 0; t < groupingTris.size(); ++t)
      if (GroupMatches(groupingTris[t], sel))
        for (size_t c = 0; c < 3; ++c) marked[static_cast<size_t>(edges[3 * t + c].v)] = true;
  for (size_t i = 0; i < vertices.size(); ++i)
    if (marked[i]) {
      vertices[i].nx = -vertices[i].nx;
      vertices[i].ny = -vertices[i].ny;
      vertices[i].nz = -vertices[i].nz;
    }
  SetRenderUpdate(nruNormals);
}
