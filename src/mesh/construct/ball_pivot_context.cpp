// The vertex grid and ball tests shared by the ball-pivoting operations.

#include "mesh/construct/ball_pivot_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/program/long_process.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/sphere_centre.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Limit per axis, so the grid never exceeds 100 x 100 x 100 cells.
constexpr int32_t kMaxCells = 100;
// In squared length units: it shrinks the squared ball radius in the seed search and drops
// vertices that coincide with the first one.
constexpr double kSeedTolerance = 1e-7;

double Dist2(const vectord3& a, const vectord3& b)
{
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

// One key for both directions of an edge: (7, 3) and (3, 7) both give 3 in the high half and 7 in
// the low half.
uint64_t EdgeKey(int32_t a, int32_t b)
{
  return (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b));
}

bool IsZero(const vectord3& v)
{
  return v[0] == 0 && v[1] == 0 && v[2] == 0;
}

}  // namespace

// Sorts the vertices into a grid of cubic cells by counting: one pass counts per cell, a running
// sum turns the counts into starts, and a last pass fills list_. The ball tests then visit just
// the cells near a point.
TBallPivotContext::TBallPivotContext(const TMeshSurface& aMesh, double radius, int32_t aSide,
                                     TPivotVariant aVariant, TProgressGauge* gauge)
    : mesh(aMesh), r(radius), r2(radius * radius), side(aSide), variant(aVariant), gauge_(gauge)
{
  const size_t n = mesh.vertices.size();
  used.assign(n, false);
  soup.reserve(30000);
  const double h0 = r / (variant == TPivotVariant::MeshAware ? 5 : 4);
  const auto& box = mesh.boundingCoords;
  double cell = h0;
  for (int a = 0; a < 3; ++a) {
    origin_[a] = box[0][a];
    const double extent = box[1][a] - box[0][a];
    // A flat box still gets one cell on its thin axis. When the limit bites, the cells grow
    // instead: an extent of 1000 with h0 = 1 gives 100 cells of 10, and the largest size is used
    // on all three axes.
    n_[a] = static_cast<int32_t>(std::clamp(std::ceil(extent / h0), 1.0, double(kMaxCells)));
    cell = std::max(cell, extent / n_[a]);
  }
  // The small enlargement keeps a vertex on the upper face of the box in the last cell: with 100
  // cells it falls at 100 / 1.001 = 99.9, not at 100.
  cell_ = cell * 1.001;
  inv = 1 / cell_;
  reach_ = static_cast<int32_t>(std::ceil(r * inv));
  const size_t cells = static_cast<size_t>(n_[0]) * n_[1] * n_[2];
  cellStart_.assign(cells, 0);
  cellCount_.assign(cells, 0);
  std::vector<size_t> cellOf(n);
  for (size_t v = 0; v < n; ++v) {
    const vectord3 p = P(static_cast<int32_t>(v));
    size_t index = 0, stride = 1;
    for (int a = 0; a < 3; ++a) {
      // A box that no longer holds every vertex puts the strays into the border cells.
      const int32_t g =
          static_cast<int32_t>(std::clamp(std::floor((p[a] - origin_[a]) * inv), 0.0, n_[a] - 1.0));
      index += g * stride;
      stride *= n_[a];
    }
    cellOf[v] = index;
    ++cellCount_[index];
  }
  int32_t running = 0;
  for (size_t c = 0; c < cells; ++c) {
    cellStart_[c] = running;
    running += cellCount_[c];
    // Reset to serve as the fill position of the cell; the last pass brings it back to the full
    // count.
    cellCount_[c] = 0;
  }
  list_.resize(n);
  for (size_t v = 0; v < n; ++v)
    list_[cellStart_[cellOf[v]] + cellCount_[cellOf[v]]++] = static_cast<int32_t>(v);
  areaReference_ = 100 * mesh.MeshArea();
  if (gauge_) {
    gauge_->SetPosition(0);
    gauge_->SetMax(100);
  }
}

vectord3 TBallPivotContext::P(int32_t v) const
{
  const TMeshVertex& x = mesh.vertices[static_cast<size_t>(v)];
  return {x.x, x.y, x.z};
}

vectord3 TBallPivotContext::N(int32_t v) const
{
  const TMeshVertex& x = mesh.vertices[static_cast<size_t>(v)];
  return {x.nx, x.ny, x.nz};
}

// The sum is not normalized, and side scales it to pick the side the ball rests on. Callers skip a
// triangle whose sum is exactly zero, since it gives no direction.
vectord3 TBallPivotContext::NormalSum(int32_t a, int32_t b, int32_t c) const
{
  const vectord3 na = N(a), nb = N(b), nc = N(c);
  return {(na[0] + nb[0] + nc[0]) * side, (na[1] + nb[1] + nc[1]) * side,
          (na[2] + nb[2] + nc[2]) * side};
}

void TBallPivotContext::CellRange(const vectord3& p, int32_t reach, bool truncate, int32_t (&lo)[3],
                                  int32_t (&hi)[3]) const
{
  for (int a = 0; a < 3; ++a) {
    const double f = (p[a] - origin_[a]) * inv;
    const double g = truncate ? std::trunc(f) : std::floor(f);
    lo[a] = static_cast<int32_t>(std::max(0.0, g - reach));
    hi[a] = static_cast<int32_t>(std::min(n_[a] - 1.0, g + reach));
  }
}

const std::vector<int32_t>& TBallPivotContext::CellVertices(int32_t x, int32_t y, int32_t z,
                                                            size_t& start, size_t& count) const
{
  // x runs fastest, then y, then z; this must match the strides used when the constructor filled
  // the grid.
  const size_t c = x + static_cast<size_t>(n_[0]) * (y + static_cast<size_t>(n_[1]) * z);
  start = static_cast<size_t>(cellStart_[c]);
  count = static_cast<size_t>(cellCount_[c]);
  return list_;
}

// Returns the distance from centre to the first vertex met inside the ball, which need not be the
// nearest, or -1 when the ball is empty. The corners a, b and c are left out because they lie on
// the sphere themselves. The comparison is strict, so a vertex exactly at the limit does not
// count. A negative limit2 stands for the full ball.
double TBallPivotContext::FindVertexInBall(const vectord3& centre, int32_t a, int32_t b, int32_t c,
                                           double limit2) const
{
  if (limit2 < 0) limit2 = r2;
  int32_t lo[3], hi[3];
  CellRange(centre, reach_, true, lo, hi);
  auto inside = [&](int32_t v) {
    return v != a && v != b && v != c && Dist2(P(v), centre) < limit2;
  };
  // A quick look at one vertex per cell finds most occupied balls at once.
  for (int32_t z = lo[2]; z <= hi[2]; ++z)
    for (int32_t y = lo[1]; y <= hi[1]; ++y)
      for (int32_t x = lo[0]; x <= hi[0]; ++x) {
        size_t start, count;
        const auto& list = CellVertices(x, y, z, start, count);
        if (count > 0 && inside(list[start])) return std::sqrt(Dist2(P(list[start]), centre));
      }
  // 0.8665 is just over half the square root of 3, so 0.8665 * cell_ covers a cell's half
  // diagonal. A cell whose middle lies farther away than that plus r cannot reach into the ball.
  const double reachOfCell = (0.8665 * cell_ + r) * (0.8665 * cell_ + r);
  for (int32_t z = lo[2]; z <= hi[2]; ++z)
    for (int32_t y = lo[1]; y <= hi[1]; ++y)
      for (int32_t x = lo[0]; x <= hi[0]; ++x) {
        const vectord3 middle{origin_[0] + (x + 0.5) * cell_, origin_[1] + (y + 0.5) * cell_,
                              origin_[2] + (z + 0.5) * cell_};
        if (Dist2(middle, centre) > reachOfCell) continue;
        size_t start, count;
        const auto& list = CellVertices(x, y, z, start, count);
        for (size_t k = start; k < start + count; ++k)
          if (inside(list[k])) return std::sqrt(Dist2(P(list[k]), centre));
      }
  return -1;
}

// Tells whether the ball rests on triangle t without holding another vertex. The mesh-aware
// variant takes its reference direction from the triangle's winding, the other from the mean
// vertex normal, so the latter depends on current normals.
bool TBallPivotContext::AcceptMeshTriangle(int32_t t, vectord3& centre, vectord3& reference) const
{
  const int32_t a = mesh.edges[3 * t].v, b = mesh.edges[3 * t + 1].v, c = mesh.edges[3 * t + 2].v;
  const vectord3 p0 = P(a), p1 = P(b), p2 = P(c);
  if (variant == TPivotVariant::MeshAware) {
    const vectord3 u{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]},
        w{p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    reference = {(u[1] * w[2] - u[2] * w[1]) * side, (u[2] * w[0] - u[0] * w[2]) * side,
                 (u[0] * w[1] - u[1] * w[0]) * side};
  } else {
    reference = NormalSum(a, b, c);
    for (double& x : reference) x /= 3;
  }
  if (IsZero(reference)) return false;
  // The left call fills centre, which the right one reads, so the order matters.
  return BallCentreOnTriangle(p0, p1, p2, r, reference, centre) &&
         FindVertexInBall(centre, a, b, c) < 0;
}

// Tries the mesh's own triangles first and free vertex triples after them. False with cancelled
// set means the user stopped; false without it means no seed exists under these tests.
bool TBallPivotContext::FindSeedTriangle(int32_t& a, int32_t& b, int32_t& c, vectord3& centre,
                                         bool& cancelled)
{
  cancelled = false;
  // Slightly under r2, so that vertices lying on the sphere up to rounding, such as the fourth
  // corner of a square, do not block a seed.
  const double limit2 = r2 - kSeedTolerance;
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    if (!LongProcessGoOn()) return cancelled = true, false;
    const int32_t v[3] = {mesh.edges[3 * t].v, mesh.edges[3 * t + 1].v, mesh.edges[3 * t + 2].v};
    // Vertex normals give the direction here in both variants, unlike in AcceptMeshTriangle.
    const vectord3 ref = NormalSum(v[0], v[1], v[2]);
    if (IsZero(ref)) continue;
    if (BallCentreOnTriangle(P(v[0]), P(v[1]), P(v[2]), r, ref, centre) &&
        FindVertexInBall(centre, v[0], v[1], v[2], limit2) < 0) {
      a = v[0], b = v[1], c = v[2];
      return true;
    }
  }
  // Vertex triples (j, k, m), j < k < m, with k and m within r of j: only the grid cells
  // around j can hold them.
  const int32_t n = static_cast<int32_t>(mesh.vertices.size());
  std::vector<int32_t> near;
  for (int32_t j = 0; j + 2 < n; ++j) {
    if (!LongProcessGoOn()) return cancelled = true, false;
    if (gauge_ && j % 256 == 0) ProgressBarStep(gauge_, static_cast<int32_t>(100.0 * j / n));
    const vectord3 pj = P(j);
    int32_t lo[3], hi[3];
    CellRange(pj, reach_, false, lo, hi);
    near.clear();
    for (int32_t z = lo[2]; z <= hi[2]; ++z)
      for (int32_t y = lo[1]; y <= hi[1]; ++y)
        for (int32_t x = lo[0]; x <= hi[0]; ++x) {
          size_t start, count;
          const auto& list = CellVertices(x, y, z, start, count);
          for (size_t k = start; k < start + count; ++k) {
            const int32_t v = list[k];
            const double d2 = Dist2(P(v), pj);
            // Taking only v > j makes each triple come up once, from its smallest index.
            if (v > j && d2 >= kSeedTolerance && d2 <= r2) near.push_back(v);
          }
        }
    // The cells deliver vertices in grid order; sorting makes the first seed found depend on the
    // vertex indices instead.
    std::sort(near.begin(), near.end());
    for (size_t s = 0; s < near.size(); ++s)
      for (size_t u = s + 1; u < near.size(); ++u) {
        const int32_t k = near[s], m = near[u];
        const vectord3 ref = NormalSum(j, k, m);
        if (IsZero(ref) || !BallCentreOnTriangle(pj, P(k), P(m), r, ref, centre)) continue;
        if (FindVertexInBall(centre, j, k, m, limit2) < 0) {
          a = j, b = k, c = m;
          if (gauge_) gauge_->SetPosition(0);
          return true;
        }
      }
  }
  if (gauge_) gauge_->SetPosition(0);
  return false;
}

void TBallPivotContext::EmitPivotTriangle(int32_t a, int32_t b, int32_t c, const vectord3& dir)
{
  const vectord3 pa = P(a), pb = P(b), pc = P(c);
  const vectord3 u{pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]},
      w{pc[0] - pb[0], pc[1] - pb[1], pc[2] - pb[2]};
  // This is the normal of the winding b, a, c, so that order is stored when it agrees with dir and
  // a, b, c otherwise. The soup holds three points per triangle, with no shared vertices.
  const vectord3 N{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  if (dir[0] * N[0] + dir[1] * N[1] + dir[2] * N[2] >= 0)
    soup.insert(soup.end(), {pb, pa, pc});
  else
    soup.insert(soup.end(), {pa, pb, pc});
  // Counted without direction, so the winding chosen above has no effect on EdgeTriangles.
  for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
    ++edgeTriangles_[EdgeKey(x, y)];
  area_ += std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]) / 2;
  if (!gauge_ || areaReference_ <= 0) return;
  const double position = std::nearbyint(100 * area_ / areaReference_);
  // FindSeedTriangle sets the gauge back to 0 but leaves shown_ alone. The mesh-aware variant
  // therefore reports again only past its highest value so far, while the other climbs anew after
  // each reset.
  const int32_t shown = variant == TPivotVariant::MeshAware ? shown_ : gauge_->Position();
  if (position > shown) {
    // The cap keeps the conversion to int32_t in range.
    shown_ = static_cast<int32_t>(std::min(position, 1e9));
    ProgressBarStep(gauge_, shown_);
  }
}

int32_t TBallPivotContext::EdgeTriangles(int32_t a, int32_t b) const
{
  // Looking up with find leaves the map unchanged for an edge that has no triangle yet.
  const auto found = edgeTriangles_.find(EdgeKey(a, b));
  return found == edgeTriangles_.end() ? 0 : found->second;
}
