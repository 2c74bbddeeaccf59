// Ball pivoting: kept mesh triangles (or one seed) start a front of edges; the ball
// rolls over each front edge onto the vertex it meets first, until no edge is left. A
// pivot never folds a triangle back over the one it rolled from nor gives an edge a third
// triangle (that edge stays open), so every run ends, however large the ball.

#include "mesh/construct/ball_pivoting.h"

#include <cmath>
#include <numbers>

#include "framework/program/long_process.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/sphere_centre.h"
#include "math/geometry/vector_ops.h"
#include "mesh/construct/ball_pivot_context.h"
#include "mesh/model/mesh_surface.h"

namespace {

struct TPivotFrontEdge {
  int32_t i, j, opposite;
  vectord3 centre;
};

constexpr size_t kFrontStep = 10000;
constexpr int32_t kCompactAfter = 5000;
constexpr int32_t kCandidatesPerAsk = 1024;

// The live edges are first..last; removing one moves the last live edge into its slot.
class TPivotFront {
public:
  TPivotFront() { edges_.resize(kFrontStep); }
  bool Empty() const { return first_ > last_; }
  void Append(int32_t i, int32_t j, int32_t opposite, const vectord3& centre)
  {
    if (static_cast<size_t>(last_ + 1) >= edges_.size()) edges_.resize(edges_.size() + kFrontStep);
    edges_[static_cast<size_t>(++last_)] = {i, j, opposite, centre};
  }
  TPivotFrontEdge Take()
  {
    const TPivotFrontEdge e = edges_[static_cast<size_t>(first_++)];
    if (first_ > kCompactAfter) {
      std::copy(edges_.begin() + first_, edges_.begin() + last_ + 1, edges_.begin());
      last_ -= first_;
      first_ = 0;
    }
    return e;
  }
  bool HasVertex(int32_t k) const
  {
    for (int32_t x = first_; x <= last_; ++x)
      if (edges_[x].i == k || edges_[x].j == k) return true;
    return false;
  }
  // Removes the live edges on the given vertex pairs, setting closed[p] for each pair met;
  // stops at the first edge on none of them once every pair is closed.
  template <size_t N>
  void Close(const int32_t (&pairs)[N][2], bool (&closed)[N])
  {
    for (int32_t x = first_; x <= last_;) {
      const TPivotFrontEdge& e = edges_[static_cast<size_t>(x)];
      bool matched = false;
      for (size_t p = 0; p < N && !matched; ++p)
        if ((e.i == pairs[p][0] && e.j == pairs[p][1]) ||
            (e.i == pairs[p][1] && e.j == pairs[p][0]))
          matched = closed[p] = true;
      if (matched) {
        edges_[static_cast<size_t>(x)] = edges_[static_cast<size_t>(last_--)];
        continue;
      }
      bool all = true;
      for (bool c : closed) all = all && c;
      if (all) return;
      ++x;
    }
  }

private:
  std::vector<TPivotFrontEdge> edges_;
  int32_t first_ = 0, last_ = -1;
};

bool OnSourceBoundary(const TMeshSurface& mesh, int32_t v)
{
  // A vertex without triangles has no border to lie on.
  return mesh.vertices[static_cast<size_t>(v)].e >= 0 && mesh.VertexOnBoundary(v);
}

// The ball rolls over front edge (i, j) from the ball of its triangle onto the candidate
// that it meets at the smallest angle.
void FrontStep(TBallPivotContext& ctx, TPivotFront& front)
{
  const TPivotFrontEdge edge = front.Take();
  const int32_t i = edge.i, j = edge.j;
  const vectord3 pi = ctx.P(i), pj = ctx.P(j);
  const vectord3 m{(pi[0] + pj[0]) / 2, (pi[1] + pj[1]) / 2, (pi[2] + pj[2]) / 2};
  const vectord3 e = VectorSub3D(pj, pi), u = VectorSub3D(edge.centre, m);
  const double rs = ctx.r + std::sqrt(VectorDot3D(u, u));
  const double eLength = std::sqrt(VectorDot3D(e, e));
  const double oldTurn = VectorDot3D(VectorCross3D(e, VectorSub3D(ctx.P(edge.opposite), m)), u);
  int32_t lo[3], hi[3];
  ctx.CellRange(m, static_cast<int32_t>(std::ceil(rs * ctx.inv)), false, lo, hi);
  double bestAngle = 2 * std::numbers::pi;
  int32_t best = -1;
  vectord3 bestReference{}, bestCentre{};
  int32_t tested = 0;
  vectord3 rejectedCentre = m;
  double rejectedDistance = ctx.r;
  for (int32_t z = lo[2]; z <= hi[2]; ++z)
    for (int32_t y = lo[1]; y <= hi[1]; ++y)
      for (int32_t x = lo[0]; x <= hi[0]; ++x) {
        size_t start, count;
        const auto& list = ctx.CellVertices(x, y, z, start, count);
        for (size_t s = start; s < start + count; ++s) {
          // A ball reaching the whole mesh tests every vertex here: ask between batches.
          if (++tested % kCandidatesPerAsk == 0 && !LongProcessGoOn()) return;
          const int32_t k = list[s];
          if (k == i || k == j || k == edge.opposite) continue;
          const vectord3 pk = ctx.P(k);
          const vectord3 km = VectorSub3D(pk, m);
          if (VectorDot3D(km, km) > rs * rs) continue;
          const vectord3 reference = ctx.NormalSum(k, i, j);
          if (reference[0] == 0 && reference[1] == 0 && reference[2] == 0) continue;
          vectord3 c;
          if (!BallCentreOnTriangle(pi, pj, pk, ctx.r, reference, c)) continue;
          // Each triangle faces its ball, so a new triangle that runs along the edge the
          // same way as the old one folds back over it (the ball turned the wrong way; on
          // cocircular points it did not turn at all).
          if (oldTurn * VectorDot3D(VectorCross3D(e, km), VectorSub3D(c, m)) > 0) continue;
          const vectord3 toRejected = VectorSub3D(c, rejectedCentre);
          if (std::sqrt(VectorDot3D(toRejected, toRejected)) < ctx.r - rejectedDistance) continue;
          const double q = ctx.FindVertexInBall(c, i, j, k);
          if (q >= 0) {
            rejectedCentre = c;
            rejectedDistance = q;
            continue;
          }
          const vectord3 w = VectorSub3D(m, c), ew = VectorCross3D(e, w);
          const double angle = std::fabs(std::atan2(eLength * VectorDot3D(u, ew), VectorDot3D(VectorCross3D(u, e), ew)));
          if (angle < bestAngle) {
            bestAngle = angle;
            best = k;
            bestReference = reference;
            bestCentre = c;
          }
        }
      }
  if (best < 0) return;
  const int32_t k = best;
  // No pivot gives an edge a third triangle: a ball much larger than the mesh rolls over
  // coplanar faces onto their other diagonal, and the two triangulations would take turns
  // on the front for ever. Such an edge stays a border of the result.
  if (ctx.EdgeTriangles(i, j) >= 2 || ctx.EdgeTriangles(i, k) >= 2 ||
      ctx.EdgeTriangles(j, k) >= 2)
    return;
  if (!ctx.used[static_cast<size_t>(k)]) {
    ctx.EmitPivotTriangle(i, j, k, bestReference);
    front.Append(i, k, j, bestCentre);
    front.Append(k, j, i, bestCentre);
    ctx.used[static_cast<size_t>(k)] = true;
    return;
  }
  if (!front.HasVertex(k)) return;  // k is already inside the surface
  const int32_t pairs[2][2] = {{i, k}, {j, k}};
  bool closed[2] = {false, false};
  front.Close(pairs, closed);
  ctx.EmitPivotTriangle(i, j, k, bestReference);
  const bool rule = ctx.variant == TPivotVariant::MeshAware;
  auto bothOnBorder = [&](int32_t a) {
    return rule && OnSourceBoundary(ctx.mesh, a) && OnSourceBoundary(ctx.mesh, k);
  };
  if (!closed[0] && !bothOnBorder(i)) front.Append(i, k, j, bestCentre);
  if (!closed[1] && !bothOnBorder(j)) front.Append(j, k, i, bestCentre);
}

// Moves every vertex that the result left unused to the centroid of its one-ring.
void SmoothUnused(TMeshSurface& mesh, const std::vector<bool>& used, TProgressGauge* gauge)
{
  constexpr int32_t kSweeps = 500;
  const int32_t n = static_cast<int32_t>(mesh.vertices.size());
  if (gauge) {
    gauge->SetPosition(0);
    gauge->SetMax(100);
  }
  // 500 n overflows 32 bits from about 4.3 million vertices.
  const int64_t T = int64_t(kSweeps) * n / 100;
  int64_t visits = 0;
  T1DIntegerArray ring;
  bool onBoundary = false;
  for (int32_t sweep = 0; sweep < kSweeps && LongProcessGoOn(); ++sweep)
    for (int32_t v = 0; v < n; ++v) {
      if (!LongProcessGoOn()) break;
      if (++visits > T) {
        if (gauge) ProgressBarStep(gauge, gauge->Position() + 1);
        visits = 0;
      }
      if (used[static_cast<size_t>(v)] || mesh.vertices[static_cast<size_t>(v)].e < 0) continue;
      mesh.GetRingNeighbourhood(v, ring, onBoundary);
      if (ring.empty()) continue;
      float sx = 0, sy = 0, sz = 0;
      for (int32_t w : ring) {
        sx += mesh.vertices[static_cast<size_t>(w)].x;
        sy += mesh.vertices[static_cast<size_t>(w)].y;
        sz += mesh.vertices[static_cast<size_t>(w)].z;
      }
      const float reciprocal = 1.0f / static_cast<float>(ring.size());
      TMeshVertex& p = mesh.vertices[static_cast<size_t>(v)];
      // A full step from the old position to the centroid, in single precision.
      p.x += sx * reciprocal - p.x;
      p.y += sy * reciprocal - p.y;
      p.z += sz * reciprocal - p.z;
    }
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.SetRenderUpdate(nruFull);
}

void RunBallPivot(TMeshSurface& mesh, TLongProcessStruct& aStruct, TPivotVariant variant)
{
  double r = aStruct.single1;
  const double meanEdge = mesh.AverageEdgeLength();
  if (r == 0) r = 10 * meanEdge;
  if (!(r > 0) || !std::isfinite(r) || meanEdge > r || mesh.vertices.size() < 4) return;
  const int32_t side = variant == TPivotVariant::Smooth || aStruct.bool1 ? 1 : -1;
  TBallPivotContext ctx(mesh, r, side, variant, aStruct.gauge);
  TPivotFront front;
  bool kept = false;
  for (int32_t t = 0; t < mesh.TriangleCount() && LongProcessGoOn(); ++t) {
    vectord3 centre, reference;
    if (!ctx.AcceptMeshTriangle(t, centre, reference)) continue;
    const int32_t a = mesh.edges[3 * t].v, b = mesh.edges[3 * t + 1].v, c = mesh.edges[3 * t + 2].v;
    ctx.EmitPivotTriangle(a, b, c, reference);
    ctx.used[static_cast<size_t>(a)] = ctx.used[static_cast<size_t>(b)] =
        ctx.used[static_cast<size_t>(c)] = true;
    const int32_t pairs[3][2] = {{a, b}, {b, c}, {c, a}};
    bool closed[3] = {false, false, false};
    front.Close(pairs, closed);
    if (!closed[0]) front.Append(a, b, c, centre);
    if (!closed[1]) front.Append(b, c, a, centre);
    if (!closed[2]) front.Append(c, a, b, centre);
    kept = true;
  }
  const bool cancelledFirstPass = !LongProcessGoOn();
  if (!cancelledFirstPass) {
    if (!kept) {
      int32_t a, b, c;
      vectord3 centre;
      bool cancelled = false;
      if (!ctx.FindSeedTriangle(a, b, c, centre, cancelled)) {
        // A cancelled seed search ends the run like a cancelled front: with what it has.
        if (cancelled) aStruct.vd3 = std::move(ctx.soup);
        return;
      }
      front.Append(a, b, c, centre);
      front.Append(b, c, a, centre);
      front.Append(c, a, b, centre);
      ctx.used[static_cast<size_t>(a)] = ctx.used[static_cast<size_t>(b)] =
          ctx.used[static_cast<size_t>(c)] = true;
      ctx.EmitPivotTriangle(a, b, c, ctx.NormalSum(a, b, c));
    }
    while (!front.Empty() && LongProcessGoOn()) FrontStep(ctx, front);
    if (variant == TPivotVariant::Smooth) SmoothUnused(mesh, ctx.used, aStruct.gauge);
  }
  ctx.soup.shrink_to_fit();
  aStruct.vd3 = std::move(ctx.soup);
}

}  // namespace

void MeshAwareBallPivot(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  RunBallPivot(mesh, aStruct, TPivotVariant::MeshAware);
}

void TMeshSurface::MeshAwareBallPivot(TLongProcessStruct& aStruct)
{
  ::MeshAwareBallPivot(*this, aStruct);
}

void BallPivot(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  RunBallPivot(mesh, aStruct, TPivotVariant::VertexNormals);
}

void TMeshSurface::BallPivot(TLongProcessStruct& aStruct)
{
  ::BallPivot(*this, aStruct);
}

void BallPivotSmooth(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  RunBallPivot(mesh, aStruct, TPivotVariant::Smooth);
}

void TMeshSurface::BallPivotSmooth(TLongProcessStruct& aStruct)
{
  ::BallPivotSmooth(*this, aStruct);
}
