// The signed distance field of a closed mesh: exact squared distances and signs from
// pseudo-normals in a narrow band of voxels around the triangles, the outside flooded from
// a corner, and forward and backward sweeps over 3x3x3 neighbourhoods carrying the nearest
// surface points everywhere else.

#include "mesh/solid/sdf_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/program/long_process.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/work_crew.h"
#include "math/geometry/closest_point.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/solid/sdf_grid.h"

namespace {

constexpr float Unset = 1.0e10f;
// The nearest surface point a voxel knows; x is NaN while it knows none.
using TNearPoint = std::array<float, 3>;
constexpr float NoPoint = std::numeric_limits<float>::quiet_NaN();
constexpr int32_t SlabLayers = 4;  // z-layers per slab of the band's shared work

vectord3 CornerPosition(const TMeshSurface& mesh, int32_t h)
{
  const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[size_t(h)].v)];
  return {v.x, v.y, v.z};
}

// The triangle-box overlap test by separating axes (Akenine-Moller), for the cube of
// half-edge `half` centred at the origin and the triangle v0, v1, v2 relative to it.
// Touching counts as overlap.
bool TriangleTouchesCube(const vectord3& v0, const vectord3& v1, const vectord3& v2, double half)
{
  const std::array<vectord3, 3> v{v0, v1, v2};
  for (size_t a = 0; a < 3; ++a) {
    const double lo = std::min({v0[a], v1[a], v2[a]}), hi = std::max({v0[a], v1[a], v2[a]});
    if (lo > half || hi < -half) return false;
  }
  const std::array<vectord3, 3> e{VectorSub3D(v1, v0), VectorSub3D(v2, v1), VectorSub3D(v0, v2)};
  for (const vectord3& edge : e)
    for (size_t a = 0; a < 3; ++a) {
      vectord3 unit{0, 0, 0};
      unit[a] = 1;
      const vectord3 axis = VectorCross3D(edge, unit);
      const double p0 = VectorDot3D(v[0], axis), p1 = VectorDot3D(v[1], axis),
                   p2 = VectorDot3D(v[2], axis);
      const double r = half * (std::fabs(axis[0]) + std::fabs(axis[1]) + std::fabs(axis[2]));
      if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r) return false;
    }
  const vectord3 normal = VectorCross3D(e[0], e[1]);
  vectord3 vmin{}, vmax{};
  for (size_t q = 0; q < 3; ++q) {
    vmin[q] = (normal[q] > 0 ? -half : half) - v0[q];
    vmax[q] = (normal[q] > 0 ? half : -half) - v0[q];
  }
  if (VectorDot3D(normal, vmin) > 0) return false;
  return VectorDot3D(normal, vmax) >= 0;
}

// Unit face normals (zero for a triangle without area) and angle-weighted vertex
// pseudo-normals over every triangle around each vertex.
struct TPseudoNormals {
  std::vector<vectord3> face, vertex;
};

TPseudoNormals PseudoNormals(const TMeshSurface& mesh)
{
  TPseudoNormals n;
  n.face.resize(size_t(mesh.TriangleCount()));
  n.vertex.assign(mesh.vertices.size(), vectord3{0, 0, 0});
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    const std::array<vectord3, 3> p{CornerPosition(mesh, 3 * t), CornerPosition(mesh, 3 * t + 1),
                                    CornerPosition(mesh, 3 * t + 2)};
    const vectord3 N =
        VectorNormalize3D(VectorCross3D(VectorSub3D(p[1], p[0]), VectorSub3D(p[2], p[1])));
    n.face[size_t(t)] = N;
    for (size_t k = 0; k < 3; ++k) {
      const vectord3 a = VectorNormalize3D(VectorSub3D(p[(k + 1) % 3], p[k]));
      const vectord3 b = VectorNormalize3D(VectorSub3D(p[(k + 2) % 3], p[k]));
      const double angle = std::acos(std::clamp(VectorDot3D(a, b), -1.0, 1.0));
      vectord3& sum = n.vertex[size_t(mesh.edges[size_t(3 * t) + k].v)];
      sum = VectorAdd3D(sum, VectorScale3D(N, angle));
    }
  }
  for (vectord3& v : n.vertex) v = VectorNormalize3D(v);
  return n;
}

struct TBandJob {
  const TMeshSurface& mesh;
  const TPseudoNormals& normals;
  TSdfGrid& grid;
  std::vector<float>& best;  // the squared distance of each voxel's nearest triangle so far
  std::vector<TNearPoint>& near;
  double h, R;

  // The candidate voxel range of triangle t along axis a, clamped to the grid.
  void Range(double lo, double hi, size_t a, int32_t n, int32_t& from, int32_t& to) const
  {
    const double start = grid.origin[a] - h;
    from = std::max(0, int32_t(std::floor((lo - start - (R - h)) / grid.size)));
    to = std::min(n - 1, int32_t(std::ceil((hi - start + (R - h)) / grid.size)));
  }

  // Writes triangle t into the voxels of z-layers zFrom..zTo it reaches.
  void Triangle(int32_t t, int32_t zFrom, int32_t zTo) const
  {
    const std::array<vectord3, 3> p{CornerPosition(mesh, 3 * t), CornerPosition(mesh, 3 * t + 1),
                                    CornerPosition(mesh, 3 * t + 2)};
    std::array<int32_t, 3> from{}, to{};
    const std::array<int32_t, 3> n{grid.nx, grid.ny, grid.nz};
    for (size_t a = 0; a < 3; ++a)
      Range(std::min({p[0][a], p[1][a], p[2][a]}), std::max({p[0][a], p[1][a], p[2][a]}), a, n[a],
            from[a], to[a]);
    from[2] = std::max(from[2], zFrom);
    to[2] = std::min(to[2], zTo);
    for (int32_t z = from[2]; z <= to[2]; ++z)
      for (int32_t y = from[1]; y <= to[1]; ++y)
        for (int32_t x = from[0]; x <= to[0]; ++x) {
          const vectord3 c{grid.origin[0] + x * grid.size, grid.origin[1] + y * grid.size,
                           grid.origin[2] + z * grid.size};
          const vectord3 a0 = VectorSub3D(p[0], c), a1 = VectorSub3D(p[1], c),
                         a2 = VectorSub3D(p[2], c);
          if (!TriangleTouchesCube(a0, a1, a2, R)) continue;
          double d2 = 0;
          int32_t region = 0;
          vectord3 closest{}, bary{};
          ClosestPointOnTriangle3D(0, 0, 0, a0, a1, a2, d2, region, closest, bary);
          const size_t i = grid.Index(x, y, z);
          // A later triangle must be strictly closer. The squares are compared on their
          // own: a nearer triangle must still win over a first one whose pseudo-normal
          // gave no sign (a distance of 0 in the field).
          if (!(best[i] > float(d2))) continue;
          best[i] = float(d2);
          const vectord3 pseudo = PseudoNormal(t, region);
          const double side = VectorDot3D(pseudo, closest);
          const float sign = side > 0 ? 1.0f : (side < 0 ? -1.0f : 0.0f);
          grid.dist[i] = sign * float(d2);  // squared until the band is done
          grid.tri[i] = t;
          near[i] = {float(c[0] + closest[0]), float(c[1] + closest[1]), float(c[2] + closest[2])};
        }
  }

  vectord3 PseudoNormal(int32_t t, int32_t region) const
  {
    const vectord3& N = normals.face[size_t(t)];
    if (region == 0) return N;
    if (region <= 3) {
      const int32_t twin = mesh.edges[size_t(3 * t + region - 1)].e;
      if (twin < 0) return N;
      return VectorScale3D(VectorAdd3D(N, normals.face[size_t(twin / 3)]), 0.5);
    }
    return normals.vertex[size_t(mesh.edges[size_t(3 * t + region - 4)].v)];
  }
};

// The triangles each slab of z-layers must visit, in index order (compressed rows).
void SlabTriangles(const TBandJob& job, int32_t slabs, std::vector<int32_t>& starts,
                   std::vector<int32_t>& list)
{
  const int32_t triangles = job.mesh.TriangleCount();
  std::vector<std::pair<int32_t, int32_t>> span(static_cast<size_t>(triangles));
  starts.assign(size_t(slabs) + 1, 0);
  for (int32_t t = 0; t < triangles; ++t) {
    const double z0 = CornerPosition(job.mesh, 3 * t)[2], z1 = CornerPosition(job.mesh, 3 * t + 1)[2],
                 z2 = CornerPosition(job.mesh, 3 * t + 2)[2];
    int32_t from = 0, to = 0;
    job.Range(std::min({z0, z1, z2}), std::max({z0, z1, z2}), 2, job.grid.nz, from, to);
    span[size_t(t)] = {from / SlabLayers, to / SlabLayers};
    for (int32_t s = from / SlabLayers; s <= to / SlabLayers; ++s) ++starts[size_t(s) + 1];
  }
  for (size_t s = 1; s < starts.size(); ++s) starts[s] += starts[s - 1];
  list.resize(size_t(starts.back()));
  std::vector<int32_t> fill(starts.begin(), starts.end() - 1);
  for (int32_t t = 0; t < triangles; ++t)
    for (int32_t s = span[size_t(t)].first; s <= span[size_t(t)].second; ++s)
      list[size_t(fill[size_t(s)]++)] = t;
}

bool NarrowBand(const TMeshSurface& mesh, TSdfGrid& grid, std::vector<TNearPoint>& near,
                TProgressGauge* gauge)
{
  const TPseudoNormals normals = PseudoNormals(mesh);
  const double h = grid.size / 2;
  std::vector<float> best(grid.dist.size(), Unset);
  const TBandJob job{mesh, normals, grid, best, near, h, h * std::sqrt(3.0)};
  const int32_t slabs = (grid.nz + SlabLayers - 1) / SlabLayers;
  std::vector<int32_t> starts, list;
  SlabTriangles(job, slabs, starts, list);
  std::atomic<int32_t> done{0};
  const TShareWatch watch{
      .asks = true, .gauge = gauge, .progress = [&] { return done * 80 / slabs; }};
  return ShareWork(size_t(slabs), 1, watch, [&](int32_t, size_t s) {
    const int32_t zFrom = int32_t(s) * SlabLayers,
                  zTo = std::min(grid.nz - 1, zFrom + SlabLayers - 1);
    for (int32_t k = starts[s]; k < starts[s + 1]; ++k) job.Triangle(list[size_t(k)], zFrom, zTo);
    ++done;
  });
}

// Every voxel still unset and joined to voxel (0, 0, 0) through faces becomes -Unset, by
// a stack of x-runs.
void FloodOutside(TSdfGrid& g)
{
  struct TSpan {
    int32_t x0, x1, y, z;
  };
  std::vector<TSpan> stack;
  stack.reserve(100);
  const auto unset = [&](int32_t x, int32_t y, int32_t z) {
    return g.dist[g.Index(x, y, z)] == Unset;
  };
  if (!unset(0, 0, 0)) return;
  int32_t x1 = 0;
  while (x1 + 1 < g.nx && unset(x1 + 1, 0, 0)) ++x1;
  stack.push_back({0, x1, 0, 0});
  const auto scanRow = [&](const TSpan& from, int32_t y, int32_t z) {
    int32_t x = from.x0;
    if (unset(x, y, z)) {
      while (x > 0 && unset(x - 1, y, z)) --x;
    } else {
      while (x <= from.x1 && !unset(x, y, z)) ++x;
    }
    while (x <= from.x1) {
      int32_t end = x;
      while (end + 1 < g.nx && unset(end + 1, y, z)) ++end;
      stack.push_back({x, end, y, z});
      x = end + 1;
      while (x <= from.x1 && !unset(x, y, z)) ++x;
    }
  };
  while (!stack.empty()) {
    const TSpan span = stack.back();
    stack.pop_back();
    if (!unset(span.x0, span.y, span.z)) continue;  // reached again through another row
    for (int32_t x = span.x0; x <= span.x1; ++x) g.dist[g.Index(x, span.y, span.z)] = -Unset;
    if (span.y > 0) scanRow(span, span.y - 1, span.z);
    if (span.y + 1 < g.ny) scanRow(span, span.y + 1, span.z);
    if (span.z > 0) scanRow(span, span.y, span.z - 1);
    if (span.z + 1 < g.nz) scanRow(span, span.y, span.z + 1);
  }
}

struct TMaskOffset {
  int32_t dx, dy, dz;
};

// The 13 neighbours that precede a voxel in x-fastest, then y, then z order, and the 13 that
// follow it.
constexpr std::array<TMaskOffset, 13> ForwardMask{{{-1, -1, 0},
                                                   {0, -1, 0},
                                                   {1, -1, 0},
                                                   {-1, 0, 0},
                                                   {-1, -1, -1},
                                                   {0, -1, -1},
                                                   {1, -1, -1},
                                                   {-1, 0, -1},
                                                   {0, 0, -1},
                                                   {1, 0, -1},
                                                   {-1, 1, -1},
                                                   {0, 1, -1},
                                                   {1, 1, -1}}};
constexpr std::array<TMaskOffset, 13> BackwardMask{{{1, 0, 0},
                                                    {-1, 1, 0},
                                                    {0, 1, 0},
                                                    {1, 1, 0},
                                                    {-1, -1, 1},
                                                    {0, -1, 1},
                                                    {1, -1, 1},
                                                    {-1, 0, 1},
                                                    {0, 0, 1},
                                                    {1, 0, 1},
                                                    {-1, 1, 1},
                                                    {0, 1, 1},
                                                    {1, 1, 1}}};

// One sweep of the distance transform in place, over the voxels off the exact band:
// outside voxels (negative) over the whole grid, inside voxels (positive) away from the
// grid's border layer. Each takes, of its own nearest surface point and those of the 13
// neighbours of the sweep's mask, the one nearest to its centre, keeping its side.
// (Stepping chamfer weights instead would overestimate depths by a few per cent, and a
// hollow's wall with them.) False when the run was stopped.
bool PropagationPass(TSdfGrid& g, std::vector<TNearPoint>& near, const std::vector<uint8_t>& exact,
                     bool forward, bool inside)
{
  const std::array<TMaskOffset, 13>& mask = forward ? ForwardMask : BackwardMask;
  std::array<ptrdiff_t, 13> offset{};
  for (size_t m = 0; m < 13; ++m)
    offset[m] = mask[m].dx + ptrdiff_t(g.nx) * (mask[m].dy + ptrdiff_t(g.ny) * mask[m].dz);
  const int32_t lo = inside ? 1 : 0;
  const auto visit = [&](int32_t x, int32_t y, int32_t z) {
    const size_t i = g.Index(x, y, z);
    const float d = g.dist[i];
    if (exact[i] || (inside ? !(d > 0) : !(d < 0))) return;
    const float cx = float(g.origin[0] + x * g.size), cy = float(g.origin[1] + y * g.size),
                cz = float(g.origin[2] + z * g.size);
    const auto squared = [&](const TNearPoint& p) {
      return (p[0] - cx) * (p[0] - cx) + (p[1] - cy) * (p[1] - cy) + (p[2] - cz) * (p[2] - cz);
    };
    // A voxel dropped from the band starts from the surface point it had.
    float best = std::isnan(near[i][0]) ? Unset * Unset : squared(near[i]);
    size_t from = i;
    const bool border =
        x == 0 || y == 0 || z == 0 || x == g.nx - 1 || y == g.ny - 1 || z == g.nz - 1;
    for (size_t m = 0; m < 13; ++m) {
      if (border) {
        const int32_t nx = x + mask[m].dx, ny = y + mask[m].dy, nz = z + mask[m].dz;
        if (nx < 0 || ny < 0 || nz < 0 || nx >= g.nx || ny >= g.ny || nz >= g.nz) continue;
      }
      const size_t n = size_t(ptrdiff_t(i) + offset[m]);
      if (std::isnan(near[n][0])) continue;
      const float candidate = squared(near[n]);
      if (candidate < best) {
        best = candidate;
        from = n;
      }
    }
    if (std::isnan(near[from][0])) return;
    near[i] = near[from];
    g.dist[i] = inside ? std::sqrt(best) : -std::sqrt(best);
  };
  const int32_t hiX = g.nx - 1 - lo, hiY = g.ny - 1 - lo, hiZ = g.nz - 1 - lo;
  for (int32_t k = 0; k <= hiZ - lo; ++k) {
    const int32_t z = forward ? lo + k : hiZ - k;
    if (!LongProcessGoOn()) return false;
    for (int32_t j = 0; j <= hiY - lo; ++j) {
      const int32_t y = forward ? lo + j : hiY - j;
      for (int32_t i = 0; i <= hiX - lo; ++i) visit(forward ? lo + i : hiX - i, y, z);
    }
  }
  return true;
}

}  // namespace

bool BuildSignedDistanceGrid(const TMeshSurface& mesh, int32_t divFactor, double margin,
                             TProgressGauge* gauge, TSdfGrid& grid)
{
  grid = TSdfGrid{};
  const TClipAr& box = mesh.boundingCoords;
  const vectord3 extent{box[1][0] - box[0][0], box[1][1] - box[0][1], box[1][2] - box[0][2]};
  const double longest = std::max({extent[0], extent[1], extent[2]});
  if (mesh.TriangleCount() == 0 || divFactor <= 3 || !(longest > 0) || !std::isfinite(longest))
    return false;
  grid.size = longest / double(divFactor - 3);
  std::array<int32_t, 3> n{};
  for (size_t a = 0; a < 3; ++a) {
    n[a] = int32_t(std::ceil(extent[a] / grid.size)) + 2 +
           int32_t(std::ceil(2 * std::max(margin, 0.0) / grid.size));
    grid.origin[a] = box[0][a] - (grid.size * n[a] - extent[a]) / 2;
  }
  grid.nx = n[0];
  grid.ny = n[1];
  grid.nz = n[2];
  const size_t voxels = size_t(n[0]) * size_t(n[1]) * size_t(n[2]);
  grid.dist.assign(voxels, Unset);
  grid.tri.assign(voxels, 0);
  std::vector<TNearPoint> near(voxels, TNearPoint{NoPoint, NoPoint, NoPoint});
  if (gauge) gauge->SetMax(100);
  const auto stop = [&grid] {
    grid = TSdfGrid{};
    return false;
  };
  if (!NarrowBand(mesh, grid, near, gauge)) return stop();
  // A voxel farther than R from every triangle it was tested against may have its true
  // nearest triangle untested, and the pseudo-normal of a triangle that is not the nearest
  // can give the wrong side: such voxels are left to the sweeps. Those within R keep their
  // exact distance, and they still part inside from outside (of two face neighbours on
  // either side of the surface one lies within half a voxel of it).
  const float reach = float(3 * (grid.size / 2) * (grid.size / 2));
  std::vector<uint8_t> exact(grid.dist.size(), 0);
  for (size_t i = 0; i < grid.dist.size(); ++i) {
    float& d = grid.dist[i];
    if (d == Unset) continue;
    if (std::fabs(d) > reach) {
      d = Unset;
      grid.tri[i] = 0;
    } else {
      d = std::sqrt(std::fabs(d)) * (d < 0 ? -1.0f : 1.0f);
      exact[i] = 1;
    }
  }
  FloodOutside(grid);
  const std::array<std::pair<bool, bool>, 4> passes{
      {{true, false}, {false, false}, {true, true}, {false, true}}};
  for (size_t p = 0; p < passes.size(); ++p) {
    if (!LongProcessStep(gauge, int32_t(80 + 5 * p)) ||
        !PropagationPass(grid, near, exact, passes[p].first, passes[p].second))
      return stop();
  }
  ProgressBarStep(gauge, 100);
  return true;
}

bool CreateSignedDistanceField(const TMeshSurface& mesh, TStaticVoxels& aVoxelmap,
                               double& aVoxelSize, vectord3& gridOrigin, int32_t divFactor,
                               double margin, TProgressGauge* aGauge)
{
  aVoxelmap.clear();
  aVoxelSize = 0;
  gridOrigin = {0, 0, 0};
  TSdfGrid grid;
  if (!BuildSignedDistanceGrid(mesh, divFactor, margin, aGauge, grid)) return false;
  aVoxelmap.assign(size_t(grid.nz), std::vector<std::vector<TStVoxel>>(size_t(grid.ny)));
  for (int32_t z = 0; z < grid.nz; ++z)
    for (int32_t y = 0; y < grid.ny; ++y) {
      std::vector<TStVoxel>& row = aVoxelmap[size_t(z)][size_t(y)];
      row.resize(size_t(grid.nx));
      for (int32_t x = 0; x < grid.nx; ++x) {
        const size_t i = grid.Index(x, y, z);
        row[size_t(x)].dist = grid.dist[i];
        row[size_t(x)].tri = grid.tri[i];
      }
    }
  aVoxelSize = grid.size;
  gridOrigin = grid.origin;
  return true;
}

bool TMeshSurface::CreateSignedDistanceField(TStaticVoxels& aVoxelmap, double& aVoxelSize,
                                             vectord3& gridOrigin, int32_t divFactor, double margin,
                                             TProgressGauge* aGauge) const
{
  return ::CreateSignedDistanceField(*this, aVoxelmap, aVoxelSize, gridOrigin, divFactor, margin,
                                     aGauge);
}

bool CreateStaticVoxelmap(TMeshSurface& mesh)
{
  return mesh.CreateSignedDistanceField(mesh.theVoxelmap, mesh.voxelmapVoxelSize,
                                        mesh.voxelmapGridOrigin, DynamicsCollisionResolution, 0,
                                        nullptr);
}

bool TMeshSurface::CreateStaticVoxelmap()
{
  return ::CreateStaticVoxelmap(*this);
}
