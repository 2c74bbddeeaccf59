// Smoothing of the border of the active selection group and of a band of vertices around
// it. Each pass writes the region's positions into the mesh, so that the next pass reads
// the border neighbours and puts vertices back on the surface as the last pass left it;
// a stopped or failed run puts the region back as it was.

#include "mesh/smoothing/boundary_smoothing.h"

#include <algorithm>
#include <array>
#include <new>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/smoothing/surface_snap.h"
#include "mesh/smoothing/vertex_rings.h"

namespace {

// The vertices the smoothing moves: the border first, then the rings around it, each part
// in increasing index.
struct TBoundaryRegion {
  std::vector<int32_t> list;
  int32_t borderCount = 0;
  std::vector<std::array<int32_t, 2>> borderNeighbours;  // -1 where none was found
};

TBoundaryRegion FindRegion(const TMeshSurface& mesh, int32_t rings)
{
  const auto selected = [&](int32_t t) { return mesh.groupingTris[size_t(t)] == ActiveSelection; };
  const size_t n = mesh.vertices.size();
  std::vector<uint8_t> border(n, 0), ring(n, 0);
  for (int32_t h = 0; h < int32_t(mesh.edges.size()); ++h) {
    const int32_t twin = mesh.edges[size_t(h)].e;
    if (!selected(h / 3) || (twin >= 0 && selected(twin / 3))) continue;
    border[size_t(mesh.edges[size_t(h)].v)] = 1;
    border[size_t(mesh.edges[size_t(MeshPrev(h))].v)] = 1;
  }
  TBoundaryRegion region;
  for (size_t v = 0; v < n; ++v)
    if (border[v]) region.list.push_back(int32_t(v));
  region.borderCount = int32_t(region.list.size());
  T1DIntegerArray neighbours;
  for (int32_t r = 0; r < rings; ++r) {
    for (int32_t v : region.list) {
      bool onBoundary;
      mesh.GetRingNeighbourhood(v, neighbours, onBoundary);
      for (int32_t w : neighbours)
        if (!border[size_t(w)]) ring[size_t(w)] = 1;
    }
    region.list.resize(size_t(region.borderCount));
    for (size_t v = 0; v < n; ++v)
      if (ring[v]) region.list.push_back(int32_t(v));
  }
  // The two border edges around each border vertex, found by turning round it.
  T1DIntegerArray around;
  for (int32_t i = 0; i < region.borderCount; ++i) {
    const int32_t b = region.list[size_t(i)];
    std::array<int32_t, 2> pair{-1, -1};
    int32_t found = 0;
    mesh.GetVertexEdges(b, around);
    for (int32_t h : around) {
      const int32_t twin = mesh.edges[size_t(h)].e;
      if (selected(h / 3) == (twin >= 0 && selected(twin / 3))) continue;
      int32_t other = mesh.edges[size_t(h)].v;
      if (other == b) other = mesh.edges[size_t(MeshPrev(h))].v;
      pair[size_t(found)] = other;
      if (++found == 2) break;
    }
    region.borderNeighbours.push_back(pair);
  }
  return region;
}

vector3 BorderVertexPosition(const TMeshSurface& mesh, int32_t v)
{
  const TMeshVertex& p = mesh.vertices[size_t(v)];
  return {p.x, p.y, p.z};
}

// Puts the region back where it was unless the run completes.
class TRegionGuard {
public:
  TRegionGuard(TMeshSurface& mesh, const std::vector<int32_t>& list) : mesh_(mesh), list_(list)
  {
    saved_.reserve(list.size());
    for (int32_t v : list) saved_.push_back(BorderVertexPosition(mesh, v));
  }
  ~TRegionGuard()
  {
    if (kept_) return;
    for (size_t i = 0; i < list_.size(); ++i) {
      TMeshVertex& p = mesh_.vertices[size_t(list_[i])];
      p.x = saved_[i][0], p.y = saved_[i][1], p.z = saved_[i][2];
    }
  }
  TRegionGuard(const TRegionGuard&) = delete;
  TRegionGuard& operator=(const TRegionGuard&) = delete;
  void Keep() { kept_ = true; }

private:
  TMeshSurface& mesh_;
  const std::vector<int32_t>& list_;
  std::vector<vector3> saved_;
  bool kept_ = false;
};

// One pass over the region: P holds the working positions, T the hint triangles.
// False when the run was stopped.
bool BoundaryPass(TMeshSurface& mesh, const TBoundaryRegion& region,
                  const std::vector<int32_t>& place, const std::vector<uint8_t>& moving,
                  std::vector<vector3>& P, std::vector<int32_t>& T, double f)
{
  T1DIntegerArray scratch, neighbours;
  const auto goOn = [](size_t i) { return i % 256 != 0 || LongProcessGoOn(); };
  for (int32_t i = 0; i < region.borderCount; ++i) {
    if (!goOn(size_t(i))) return false;
    const auto& [a, b] = region.borderNeighbours[size_t(i)];
    if (a < 0 || b < 0 || !moving[size_t(region.list[size_t(i)])]) continue;
    const TMeshVertex& self = mesh.vertices[size_t(region.list[size_t(i)])];
    const double m[3] = {self.nx, self.ny, self.nz};
    vector3& p = P[size_t(i)];
    const double delta = -(m[0] * p[0] + m[1] * p[1] + m[2] * p[2]);
    const vector3 A = BorderVertexPosition(mesh, a), B = BorderVertexPosition(mesh, b);
    const double da = -(m[0] * A[0] + m[1] * A[1] + m[2] * A[2] + delta);
    const double db = -(m[0] * B[0] + m[1] * B[1] + m[2] * B[2] + delta);
    for (int c = 0; c < 3; ++c) {
      const double middle = ((A[c] + m[c] * da) + (B[c] + m[c] * db)) / 2;
      p[c] = float(p[c] + (middle - p[c]) * f * 0.5);
    }
    SnapToSurface(mesh, TSnapRule::InsideOnly, p, T[size_t(i)], scratch);
  }
  for (size_t i = size_t(region.borderCount); i < region.list.size(); ++i) {
    if (!goOn(i)) return false;
    if (!moving[size_t(region.list[i])]) continue;
    bool onBoundary;
    mesh.GetRingNeighbourhood(region.list[i], neighbours, onBoundary);
    if (neighbours.empty()) continue;
    double sum[3] = {0, 0, 0};
    for (int32_t w : neighbours) {
      const int32_t at = place[size_t(w)];
      const vector3 q = at >= 0 ? P[size_t(at)] : BorderVertexPosition(mesh, w);
      for (int c = 0; c < 3; ++c) sum[c] += q[c];
    }
    const double inverse = float(1.0 / double(neighbours.size()));
    vector3& p = P[i];
    for (int c = 0; c < 3; ++c) p[c] = float(p[c] + (sum[c] * inverse - p[c]) * f);
    SnapToSurface(mesh, TSnapRule::InsideOnly, p, T[i], scratch);
  }
  for (size_t i = 0; i < region.list.size(); ++i) {
    TMeshVertex& v = mesh.vertices[size_t(region.list[i])];
    v.x = P[i][0], v.y = P[i][1], v.z = P[i][2];
  }
  return true;
}

}  // namespace

void SmoothBoundary(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  if (std::count(mesh.groupingTris.begin(), mesh.groupingTris.end(), uint8_t(ActiveSelection)) < 2)
    return RefuseLongProcess(aStruct, EC_NoMeshData);
  if (HasNonManifoldEdges(mesh)) return RefuseLongProcess(aStruct, EC_InvalidBoundary);
  if (aStruct.gauge) {
    aStruct.gauge->SetMax(100);
    aStruct.gauge->SetPosition(0);
  }
  try {
    const TBoundaryRegion region = FindRegion(mesh, aStruct.int2);
    std::vector<uint8_t> moving(mesh.vertices.size(), 0);
    std::vector<int32_t> place(mesh.vertices.size(), -1);
    for (size_t i = 0; i < region.list.size(); ++i) {
      moving[size_t(region.list[i])] = 1;
      place[size_t(region.list[i])] = int32_t(i);
    }
    HoldZeroAreaCorners(mesh, moving);
    std::vector<vector3> P;
    std::vector<int32_t> T;
    for (int32_t v : region.list) {
      P.push_back(BorderVertexPosition(mesh, v));
      T.push_back(mesh.vertices[size_t(v)].e / 3);
    }
    TRegionGuard guard(mesh, region.list);
    for (int32_t pass = 0; pass < aStruct.int1; ++pass) {
      if (!LongProcessStep(aStruct.gauge, 100 * pass / aStruct.int1) ||
          !BoundaryPass(mesh, region, place, moving, P, T, aStruct.single1))
        return RefuseLongProcess(aStruct, EC_UserCancelled);
    }
    guard.Keep();
  } catch (const std::bad_alloc&) {
    return RefuseLongProcess(aStruct, EC_NoMemory);
  }
  mesh.CalculateBoundingCoords();
  mesh.SetRenderUpdate(nruFull);
}

// The members of the mesh record forward to the functions above.
void TMeshSurface::SmoothBoundary(TLongProcessStruct& aStruct)
{
  ::SmoothBoundary(*this, aStruct);
}
