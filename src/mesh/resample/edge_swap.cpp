// Edge flips: the diagonal shared by two triangles replaced by the other one, decided by
// the Delaunay angle test, the valence test or both, until a sweep flips nothing. Each
// angle flip lowers the sum of the angles facing the diagonal, so no edge flips back.

#include "mesh/resample/edge_swap.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>
#include <queue>
#include <vector>

#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/resample_common.h"

namespace {

// The least fall of the opposite angles' sum (radians) that a flip of the angle test must
// bring: well above the rounding of the angles, far below any visible change.
constexpr double FlipGain = 1e-6;

// The cosine of the angle at apex between the directions to a and b.
double ApexCosine(const vector3& apex, const vector3& a, const vector3& b)
{
  return SideCosine(SideDirection(apex, a), SideDirection(apex, b));
}

// Far above the rounding of two arc cosines and their sum (a few 1e-16).
constexpr double AngleRounding = 1e-12;

int32_t Sq(int32_t x)
{
  return x * x;
}

// The normal of the triangle a, b, c, not normalised, in Double.
vectord3 FlipSideNormal(const TMeshSurface& m, int32_t a, int32_t b, int32_t c)
{
  const TMeshVertex &p = m.vertices[size_t(a)], &q = m.vertices[size_t(b)],
                    &r = m.vertices[size_t(c)];
  const vectord3 u{double(q.x) - p.x, double(q.y) - p.y, double(q.z) - p.z};
  const vectord3 w{double(r.x) - p.x, double(r.y) - p.y, double(r.z) - p.z};
  return VectorCross3D(u, w);
}

}  // namespace

bool CoplanarAcross(const TMeshSurface& m, int32_t h)
{
  const int32_t g = m.edges[size_t(h)].e;
  const int32_t B = m.edges[size_t(h)].v, A = m.edges[size_t(g)].v;
  const int32_t C = m.edges[size_t(MeshNext(h))].v, D = m.edges[size_t(MeshNext(g))].v;
  const vectord3 n1 = FlipSideNormal(m, A, B, C), n2 = FlipSideNormal(m, B, A, D);
  const double lengths = VectorLength3D(n1) * VectorLength3D(n2);
  static const double limit = std::cos(CreaseAngleDegrees * std::numbers::pi / 180);
  return lengths > 0 && VectorDot3D(n1, n2) >= limit * lengths;
}

vector3 SideDirection(const vector3& from, const vector3& to)
{
  return VectorNormalize3S(VectorSub3S(to, from));
}

double SideCosine(const vector3& u, const vector3& w)
{
  return std::clamp(double(VectorDot3S(u, w)), -1.0, 1.0);
}

bool AngleTestFlips(const vector3& a, const vector3& b, const vector3& c, const vector3& d)
{
  return AngleTestFlipsByCosines(ApexCosine(c, a, b), ApexCosine(d, a, b), ApexCosine(a, c, d),
                                 ApexCosine(b, c, d));
}

bool AngleTestFlipsByCosines(double cosC, double cosD, double cosA, double cosB)
{
  // acos x + acos y is pi less x + y at most when x + y >= 0, and pi plus -(x + y) at least
  // when x + y <= 0 (the arc cosine's slope is at least 1 in size), so cosines whose sum is
  // clear of 0 decide without the arc cosines, as the angles themselves would.
  const double facing = cosC + cosD;
  if (facing > AngleRounding) return false;
  const double other = cosA + cosB;
  if (facing < -AngleRounding && other > AngleRounding &&
      other - facing >= FlipGain + AngleRounding)
    return true;
  const double sum = std::acos(cosC) + std::acos(cosD);
  if (sum < std::numbers::pi) return false;
  // The other diagonal must face smaller angles. On a plane that follows from the sum
  // above (the two sums make 2 pi), but four points on one circle tie, and on a bent
  // quadrilateral both sums can pass pi: a flip that gains nothing would be flipped back
  // by the next sweep, for ever.
  return std::acos(cosA) + std::acos(cosB) <= sum - FlipGain;
}

void FlipEdge(TMeshSurface& mesh, int32_t h)
{
  const int32_t g = mesh.edges[size_t(h)].e;
  const int32_t hn = MeshNext(h), hp = MeshPrev(h), gn = MeshNext(g), gp = MeshPrev(g);
  const TMeshEdge oh = mesh.edges[size_t(h)], ohn = mesh.edges[size_t(hn)],
                  ohp = mesh.edges[size_t(hp)];
  const TMeshEdge og = mesh.edges[size_t(g)], ogn = mesh.edges[size_t(gn)],
                  ogp = mesh.edges[size_t(gp)];
  const int32_t B = oh.v, A = og.v, C = ohn.v, D = ogn.v;
  mesh.edges[size_t(h)] = {C, g, ohn.t};
  mesh.edges[size_t(hn)] = {A, ohp.e, ohp.t};
  mesh.edges[size_t(hp)] = {D, ogn.e, ogn.t};
  mesh.edges[size_t(g)] = {D, h, ogn.t};
  mesh.edges[size_t(gn)] = {B, ogp.e, ogp.t};
  mesh.edges[size_t(gp)] = {C, ohn.e, ohn.t};
  if (ohp.e >= 0) mesh.edges[size_t(ohp.e)].e = hn;
  if (ogn.e >= 0) mesh.edges[size_t(ogn.e)].e = hp;
  if (ogp.e >= 0) mesh.edges[size_t(ogp.e)].e = gn;
  if (ohn.e >= 0) mesh.edges[size_t(ohn.e)].e = gp;
  mesh.vertices[size_t(C)].e = hn;
  mesh.vertices[size_t(A)].e = hp;
  mesh.vertices[size_t(D)].e = gn;
  mesh.vertices[size_t(B)].e = gp;
}

void TMeshSurface::FlipEdge(int32_t h)
{
  ::FlipEdge(*this, h);
}

void SwapEdgesWhere(TMeshSurface& m, int32_t options, const std::function<bool(uint8_t)>& inGroup,
                    const TFlipTest& flips)
{
  const bool selectionOnly = static_cast<bool>(inGroup);
  const bool angleTest = (options & swapDelaunayAngle) != 0 || flips;
  const bool valenceTest = (options & swapValence) != 0;
  const bool keepCreases = (options & swapKeepCreases) != 0;
  // Without a test every edge would flip back and forth for ever: nothing to decide.
  if (!angleTest && !valenceTest) return;
  auto& edges = m.edges;
  const auto matches = [&](int32_t h) { return inGroup(m.groupingTris[size_t(h / 3)]); };
  const int32_t n = int32_t(edges.size());
  std::vector<bool> pending(size_t(n), !selectionOnly);
  // Sweeps in ascending order until one flips nothing. Only the pending half-edges are
  // visited: those pended beyond the current one join this sweep, the others the next,
  // so the order is that of full sweeps without their cost on a large mesh.
  std::vector<int32_t> order;
  if (selectionOnly) {
    for (int32_t j = 0; j < n; ++j) {
      const int32_t tw = edges[size_t(j)].e;
      pending[size_t(j)] = tw >= 0 && matches(tw) && matches(j);
      if (pending[size_t(j)]) order.push_back(j);
    }
  } else {
    order.resize(size_t(n));
    std::iota(order.begin(), order.end(), 0);
  }
  while (!order.empty()) {
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> later;
    std::vector<int32_t> next;
    for (size_t k = 0;;) {
      int32_t h;
      if (k < order.size() && (later.empty() || order[k] < later.top())) {
        h = order[k++];
      } else if (!later.empty()) {
        h = later.top();
        later.pop();
      } else {
        break;
      }
      if (!pending[size_t(h)]) continue;
      pending[size_t(h)] = false;
      const int32_t g = edges[size_t(h)].e;
      if (g < 0) continue;
      pending[size_t(g)] = false;
      if (selectionOnly && !(matches(h) && matches(g))) continue;
      const int32_t B = edges[size_t(h)].v, A = edges[size_t(g)].v;
      const int32_t C = edges[size_t(MeshNext(h))].v, D = edges[size_t(MeshNext(g))].v;
      const int32_t valB = m.VertexValence(B), valA = m.VertexValence(A);
      if (valB < 4 || valA < 4) continue;
      if (m.GetConnectingEdge(C, D, false) >= 0 || m.GetConnectingEdge(D, C, false) >= 0) continue;
      if (keepCreases && !CoplanarAcross(m, h)) continue;
      if (flips ? !flips(A, B, C, D)
                : angleTest && !AngleTestFlips(VertexPosition(m, A), VertexPosition(m, B),
                                               VertexPosition(m, C), VertexPosition(m, D)))
        continue;
      if (valenceTest) {
        const int32_t valC = m.VertexValence(C), valD = m.VertexValence(D);
        // The endpoints lose an edge each, the apexes gain one; 6 is the aim everywhere.
        const int32_t before = Sq(valB - 6) + Sq(valA - 6) + Sq(valC - 6) + Sq(valD - 6);
        const int32_t after = Sq(valB - 7) + Sq(valA - 7) + Sq(valC - 5) + Sq(valD - 5);
        if (after >= before) continue;
      }
      const int32_t hn = MeshNext(h), hp = MeshPrev(h), gn = MeshNext(g), gp = MeshPrev(g);
      m.FlipEdge(h);
      for (int32_t side : {hn, hp, gn, gp}) {
        if (pending[size_t(side)]) continue;
        pending[size_t(side)] = true;
        if (side > h)
          later.push(side);
        else
          next.push_back(side);
      }
    }
    std::sort(next.begin(), next.end());
    order = std::move(next);
  }
}

void SwapEdges(TMeshSurface& mesh, int32_t options, int32_t selection)
{
  const bool selectionOnly = (options & swapSelectionOnly) != 0;
  if (selectionOnly && std::none_of(mesh.groupingTris.begin(), mesh.groupingTris.end(),
                                    [&](uint8_t b) { return ExactGroupOrMarks(b, selection); }))
    return;
  if (mesh.groupingTris.empty()) return;
  SwapEdgesWhere(mesh, options,
                 selectionOnly ? std::function<bool(uint8_t)>([selection](uint8_t b) {
                   return ExactGroupOrMarks(b, selection);
                 })
                               : std::function<bool(uint8_t)>());
  mesh.SetRenderUpdate(nruFull);
}

void TMeshSurface::SwapEdges(int32_t options, int32_t selection)
{
  ::SwapEdges(*this, options, selection);
}
