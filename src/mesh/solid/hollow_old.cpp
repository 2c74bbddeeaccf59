// The earlier inset and offset surface (see hollow_old.h).

#include "mesh/solid/hollow_old.h"

#include <cmath>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/closest_point.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/predicates.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/solid/hollow_shell.h"
#include "mesh/spatial/bounding_volume.h"

namespace {

vectord3 HollowCorner(const TMeshSurface& m, size_t h)
{
  const TMeshVertex& v = m.vertices[size_t(m.edges[h].v)];
  return {v.x, v.y, v.z};
}

// The distance from c to the nearest triangle within reach, never more than reach sqrt(2).
double BoundedDistance(const TMeshSurface& m, const TBoundingVolume& bv, const vectord3& c,
                       double reach, std::vector<int32_t>& queue)
{
  double best = 2 * reach * reach;
  const TBVH_NodeArray& nodes = bv.Nodes();
  queue.assign(1, 0);
  for (size_t read = 0; read < queue.size(); ++read) {
    const TBVH_Node& n = nodes[size_t(queue[read])];
    bool overlap = true;
    for (size_t k = 0; k < 3 && overlap; ++k)
      overlap = c[k] - reach < double(n.max[k]) && c[k] + reach > double(n.min[k]);
    if (!overlap) continue;
    if (!n.isLeaf) {
      queue.push_back(n.nodeLeft);
      queue.push_back(n.nodeRight);
      continue;
    }
    for (int32_t p = n.binIdx; p < n.binIdx + n.binLen; ++p) {
      const auto t = size_t(bv.TriIndexArray[size_t(p)]);
      double d2 = 0;
      int32_t region = 0;
      vectord3 closest{}, bary{};
      ClosestPointOnTriangle3D(c[0], c[1], c[2], HollowCorner(m, 3 * t), HollowCorner(m, 3 * t + 1),
                               HollowCorner(m, 3 * t + 2), d2, region, closest, bary);
      best = std::min(best, d2);
    }
  }
  return std::sqrt(best);
}

// The side of the edge p to q on which c lies in the xy plane, c taken as moved by
// (e, e^2) for an infinitesimal e, so that it never lies on an edge: a point on an edge
// or corner shared by triangles falls into exactly one of them.
int32_t PerturbedSide(const vectord2& p, const vectord2& q, const vectord2& c)
{
  const double o = Orient2D(p, q, c);
  if (o != 0) return o > 0 ? 1 : -1;
  if (q[1] != p[1]) return q[1] > p[1] ? -1 : 1;
  return q[0] > p[0] ? 1 : (q[0] < p[0] ? -1 : 0);
}

// Whether the ray from c along +z crosses triangle t above c.
bool CrossesAbove(const TMeshSurface& m, size_t t, const vectord3& c)
{
  const vectord3 A = HollowCorner(m, 3 * t), B = HollowCorner(m, 3 * t + 1),
                 C = HollowCorner(m, 3 * t + 2);
  const vectord2 a{A[0], A[1]}, b{B[0], B[1]}, cc{C[0], C[1]}, p{c[0], c[1]};
  const double area = Orient2D(a, b, cc);
  if (area == 0) return false;
  const int32_t side = area > 0 ? 1 : -1;
  if (PerturbedSide(a, b, p) != side || PerturbedSide(b, cc, p) != side ||
      PerturbedSide(cc, a, p) != side)
    return false;
  // Barycentric weights from the sub-areas; the height of the plane over c.
  const double wa = Orient2D(b, cc, p), wb = Orient2D(cc, a, p), wc = Orient2D(a, b, p);
  return (wa * A[2] + wb * B[2] + wc * C[2]) / area > c[2];
}

// The number of triangles the ray from c along +z crosses above c.
int32_t CrossingsAbove(const TMeshSurface& m, const TBoundingVolume& bv, const vectord3& c,
                       std::vector<int32_t>& queue)
{
  int32_t count = 0;
  const TBVH_NodeArray& nodes = bv.Nodes();
  queue.assign(1, 0);
  for (size_t read = 0; read < queue.size(); ++read) {
    const TBVH_Node& n = nodes[size_t(queue[read])];
    // The box as the moved point sees it: closed below, open above.
    if (!(double(n.min[0]) <= c[0] && c[0] < double(n.max[0]) && double(n.min[1]) <= c[1] &&
          c[1] < double(n.max[1])))
      continue;
    if (!n.isLeaf) {
      queue.push_back(n.nodeLeft);
      queue.push_back(n.nodeRight);
      continue;
    }
    for (int32_t p = n.binIdx; p < n.binIdx + n.binLen; ++p)
      count += CrossesAbove(m, size_t(bv.TriIndexArray[size_t(p)]), c);
  }
  return count;
}

// The field on the grid of voxel diagonal / detail, positive inside; false when stopped.
bool SampleField(const TMeshSurface& m, double w, bool offset, int32_t detail,
                 TProgressGauge* gauge, TSdfGrid& grid)
{
  const TClipAr& box = m.boundingCoords;
  double diagonal2 = 0;
  for (size_t a = 0; a < 3; ++a)
    diagonal2 += (double(box[1][a]) - box[0][a]) * (double(box[1][a]) - box[0][a]);
  grid.size = std::sqrt(diagonal2) / detail;
  const double margin = offset ? 2 * w : 0;
  int32_t n[3];
  for (size_t a = 0; a < 3; ++a) {
    const double extent = double(box[1][a]) - box[0][a];
    n[a] = int32_t(std::floor((extent + margin) / grid.size)) + 3;
    grid.origin[a] = box[0][a] - (grid.size * n[a] - extent) / 2;
  }
  grid.nx = n[0];
  grid.ny = n[1];
  grid.nz = n[2];
  grid.dist.assign(size_t(n[0]) * size_t(n[1]) * size_t(n[2]), 0);
  TBoundingVolume bv;
  bv.SetMaxTrisInLeaf(1);
  bv.BuildHierarchy(m.edges, m.vertices, MatrixIdentity4x4D());
  std::vector<int32_t> queue;
  StartGauge(gauge, grid.nx);
  for (int32_t x = 0; x < grid.nx; ++x) {
    if (!LongProcessStep(gauge, x)) return false;
    for (int32_t y = 0; y < grid.ny; ++y)
      for (int32_t z = 0; z < grid.nz; ++z) {
        const vectord3 c{grid.origin[0] + x * grid.size, grid.origin[1] + y * grid.size,
                         grid.origin[2] + z * grid.size};
        const double d = BoundedDistance(m, bv, c, 2 * w, queue);
        const bool border =
            x == 0 || y == 0 || z == 0 || x == grid.nx - 1 || y == grid.ny - 1 || z == grid.nz - 1;
        const bool inside = !border && CrossingsAbove(m, bv, c, queue) % 2 == 1;
        grid.dist[grid.Index(x, y, z)] = float(inside ? d : -d);
      }
  }
  return true;
}

}  // namespace

int32_t HollowOld(TMeshSurface& mesh, int32_t dir, double wall, int32_t detail, bool selectTris,
                  TProgressGauge* aGauge)
{
  const double w = WallInMeshUnits(mesh, wall);
  if (!(w > 0) || !std::isfinite(w) || detail < 1 || mesh.edges.empty()) return -1;
  mesh.CalculateBoundingCoords();
  bool flat = true;
  for (size_t a = 0; a < 3; ++a)
    flat = flat && !(mesh.boundingCoords[1][a] > mesh.boundingCoords[0][a]);
  if (flat) return -1;
  TSdfGrid grid;
  if (!SampleField(mesh, w, dir != 0, detail, aGauge, grid)) return -1;
  T3D16bitData volume;
  float isoValue = 0;
  if (!QuantiseField(grid, dir == 0 ? w : -w, volume, isoValue)) return -1;
  grid.dist = {};
  TMeshSurface surface;
  if (surface.ConstructMesh_TopologicalMCNoSkinny_Stream(isoValue, volume, nullptr) < 0) return -1;
  volume = {};
  if (!LongProcessGoOn()) return -1;
  JoinShellWall(mesh, surface, grid, dir == 0, selectTris);
  if (dir != 0) {
    mesh.CalculateBoundingCoords();
    mesh.ClipReset(0);
  }
  mesh.SetRenderUpdate(nruFull);
  return surface.TriangleCount();
}

int32_t TMeshSurface::HollowOld(int32_t dir, double wall, int32_t detail, bool selectTris,
                                TProgressGauge* aGauge)
{
  return ::HollowOld(*this, dir, wall, detail, selectTris, aGauge);
}
