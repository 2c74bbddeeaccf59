// Vertex normals: the angle-weighted sum of the unit face normals around each vertex,
// in Single with products and roots formed in Double.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "framework/program/work_crew.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/model/normals_around.h"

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

// What a triangle adds to the normals of its corners.
struct TFaceWeights {
  double angles[3];
  float u[3];
  bool degenerate;
};

// Triangles weighed at a time, and per share of a helper. Below kNormalCrewFrom triangles
// one pass on the calling thread is quicker than starting and ending the helpers (which
// costs about a millisecond and interrupts every core).
constexpr size_t kNormalWindow = size_t(1) << 18;
constexpr size_t kNormalBlock = 4096;
constexpr size_t kNormalCrewFrom = size_t(1) << 17;

// Scales the vertex's normal to length 1; a zero normal stays zero.
void NormalizeVertexNormal(TMeshVertex& v)
{
  const float n[3] = {v.nx, v.ny, v.nz};
  const float L = static_cast<float>(std::sqrt(Dot(n, n)));
  if (!(L > 0)) return;
  const float r = 1.0f / L;
  v.nx = n[0] * r;
  v.ny = n[1] * r;
  v.nz = n[2] * r;
}

// The triangles around vertex v in ascending order, walked over the twins from its stored
// half-edge; false when the walk meets an open edge or does not come round.
bool ClosedFanTriangles(const TMeshSurface& mesh, int32_t v, std::vector<int32_t>& fan)
{
  fan.clear();
  const int32_t e0 = mesh.vertices[size_t(v)].e;
  const auto halfEdges = int32_t(mesh.edges.size());
  if (e0 < 0 || e0 >= halfEdges) return false;
  for (int32_t e = e0, steps = 0;;) {
    fan.push_back(e / 3);
    e = mesh.edges[size_t(MeshPrev(e))].e;
    if (e < 0 || e >= halfEdges || ++steps > MeshWalkLimit) return false;
    if (e == e0) break;
  }
  std::sort(fan.begin(), fan.end());
  return std::adjacent_find(fan.begin(), fan.end()) == fan.end();
}

}  // namespace

void RenewNormalsAroundAddedTriangles(TMeshSurface& mesh, int32_t firstTriangle)
{
  if (!RenewNormalsOfAddedCorners(mesh, firstTriangle)) mesh.CalculateVertexNormalsFromFaces(true);
}

bool RenewNormalsOfAddedCorners(TMeshSurface& mesh, int32_t firstTriangle)
{
  const auto triangles = int32_t(mesh.edges.size() / 3);
  const int32_t first = std::clamp(firstTriangle, 0, triangles);
  std::vector<int32_t> corners;
  corners.reserve(size_t(3 * (triangles - first)));
  for (size_t h = 3 * size_t(first); h < 3 * size_t(triangles); ++h) {
    const int32_t v = mesh.edges[h].v;
    if (v < 0 || size_t(v) >= mesh.vertices.size()) return false;
    corners.push_back(v);
  }
  std::sort(corners.begin(), corners.end());
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  // Every fan first, so that a failed walk leaves the normals untouched.
  std::vector<std::vector<int32_t>> fans(corners.size());
  size_t addedCorners = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    if (!ClosedFanTriangles(mesh, corners[i], fans[i])) return false;
    addedCorners += size_t(fans[i].end() - std::lower_bound(fans[i].begin(), fans[i].end(), first));
  }
  if (addedCorners != 3 * size_t(triangles - first)) return false;
  for (size_t i = 0; i < corners.size(); ++i) {
    TMeshVertex& v = mesh.vertices[size_t(corners[i])];
    float n[3] = {0, 0, 0};
    for (const int32_t t : fans[i]) {
      const size_t a = 3 * size_t(t);
      const FaceFrame f = Frame(mesh.vertices[size_t(mesh.edges[a].v)], mesh.vertices[size_t(mesh.edges[a + 1].v)],
                                mesh.vertices[size_t(mesh.edges[a + 2].v)]);
      if (f.degenerate) continue;
      double angles[3];
      CornerAngles(f, angles);
      for (size_t c = 0; c < 3; ++c) {
        if (mesh.edges[a + c].v != corners[i]) continue;
        for (size_t k = 0; k < 3; ++k) n[k] = static_cast<float>(n[k] + angles[c] * f.u[k]);
      }
    }
    v.nx = n[0];
    v.ny = n[1];
    v.nz = n[2];
    NormalizeVertexNormal(v);
  }
  mesh.SetRenderUpdate(nruNormals);
  return true;
}

void TMeshSurface::NormalizeNormals()
{
  for (TMeshVertex& v : vertices) NormalizeVertexNormal(v);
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
  const auto add = [&](size_t t, const double angles[3], const float u[3]) {
    for (int c = 0; c < 3; ++c) {
      const size_t corner = size_t(edges[t + size_t(c)].v);
      if (!isChosen(corner)) continue;
      TMeshVertex& v = vertices[corner];
      v.nx = static_cast<float>(v.nx + angles[c] * u[0]);
      v.ny = static_cast<float>(v.ny + angles[c] * u[1]);
      v.nz = static_cast<float>(v.nz + angles[c] * u[2]);
    }
  };
  const auto frameOf = [&](size_t t) {
    return Frame(vertices[size_t(edges[t].v)], vertices[size_t(edges[t + 1].v)],
                 vertices[size_t(edges[t + 2].v)]);
  };
  const size_t triangles = edges.size() / 3;
  // Large meshes: the frames and corner angles (the cost: three arc cosines a triangle) of
  // a window of triangles are found on every core, then added to the corners in triangle
  // order, so the sums are those of one pass in order. Without the memory or the threads
  // for that, the one pass.
  std::vector<TFaceWeights> window;
  std::optional<TWorkCrew> crew;
  if (triangles >= kNormalCrewFrom) {
    try {
      window.resize(std::min(triangles, kNormalWindow));
      crew.emplace();
    } catch (const std::exception&) {
      // No room for the window or no crew: the plain pass below gives the same normals.
      window = {};
    }
  }
  for (size_t t = 0; window.empty() && t < triangles; ++t) {
    const FaceFrame f = frameOf(3 * t);
    if (f.degenerate) continue;
    double angles[3];
    CornerAngles(f, angles);
    add(3 * t, angles, f.u);
  }
  for (size_t first = 0; !window.empty() && first < triangles; first += kNormalWindow) {
    const size_t count = std::min(kNormalWindow, triangles - first);
    const auto weigh = [&](size_t i) {
      const FaceFrame f = frameOf(3 * (first + i));
      TFaceWeights& w = window[i];
      w.degenerate = f.degenerate;
      if (f.degenerate) return;
      CornerAngles(f, w.angles);
      std::copy(f.u, f.u + 3, w.u);
    };
    try {
      crew->Share(count, kNormalBlock, TShareWatch{}, [&](int32_t, size_t i) { weigh(i); });
    } catch (const std::exception&) {
      // The crew could not take the work: weighed here instead, with the same result.
      for (size_t i = 0; i < count; ++i) weigh(i);
    }
    for (size_t i = 0; i < count; ++i)
      if (!window[i].degenerate) add(3 * (first + i), window[i].angles, window[i].u);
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
