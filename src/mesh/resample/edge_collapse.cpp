// Edge collapse with compaction: the removed vertex's triangles join the survivor, the two
// triangles on the edge go, and the last vertex and triangles fill the freed slots at once,
// so a long run of collapses never rebuilds the arrays.

#include "mesh/resample/edge_collapse.h"

#include <algorithm>
#include <cmath>

#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/repair/fan_counts.h"
#include "mesh/resample/collapse_tests.h"
#include "mesh/resample/resample_common.h"

namespace {

// Scratch lists reused from call to call: a decimation runs millions of tests.
thread_local T1DIntegerArray ringA, ringB, fanScratch, otherFan, lastFan;
thread_local std::array<T1DIntegerArray, 4> collapseFans;

// Every triangle around centre that does not hold other keeps the cosine between its
// normals before and after centre moves to mid at leastCosine or above (0.94: a turn of
// less than about 20 degrees).
bool FanKeepsFacing(const TMeshSurface& m, int32_t centre, int32_t other, const vector3& mid,
                    const T1DIntegerArray& fan, float leastCosine = 0.94f)
{
  const vector3 c = VertexPosition(m, centre);
  for (int32_t g : fan) {
    const int32_t p1 = m.edges[size_t(g)].v, p2 = m.edges[size_t(MeshNext(g))].v;
    if (p1 == other || p2 == other) continue;
    const vector3 a = VertexPosition(m, p1), b = VertexPosition(m, p2);
    const vector3 before = VectorNormalize3S(VectorCross3S(VectorSub3S(a, c), VectorSub3S(b, c)));
    const vector3 after =
        VectorNormalize3S(VectorCross3S(VectorSub3S(a, mid), VectorSub3S(b, mid)));
    if (VectorDot3S(before, after) < leastCosine) return false;
  }
  return true;
}

// The four vertices of a collapse: the edge's head and tail, its apex, the twin's apex or -1.
std::array<int32_t, 4> CollapseQuad(const TMeshSurface& m, int32_t h)
{
  const int32_t tw = m.edges[size_t(h)].e;
  return {m.edges[size_t(h)].v, m.edges[size_t(MeshPrev(h))].v, m.edges[size_t(MeshNext(h))].v,
          tw >= 0 ? m.edges[size_t(MeshNext(tw))].v : -1};
}

int32_t OtherEnd(const TMeshSurface& m, int32_t h, int32_t aV)
{
  const int32_t head = m.edges[size_t(h)].v;
  return aV == head ? m.edges[size_t(MeshPrev(h))].v : head;
}

// Both ends' rings, walked in step: each step of a walk waits on a twin that is often a
// cache miss, and two walks in step wait on two at once.
void WalkBothRings(const TMeshSurface& m, int32_t a, int32_t b, bool& aBorder, bool& bBorder)
{
  TRingWalk walkA(m, a, ringA), walkB(m, b, ringB);
  for (bool goA = true, goB = true; goA || goB;) {
    if (goA) goA = walkA.Step();
    if (goB) goB = walkB.Step();
  }
  aBorder = walkA.Border();
  bBorder = walkB.Border();
}

// The topological tests of EdgeCollapsible(theEdge, aV, respectBoundary, ...) given the
// rings and border answers of aV (ringOfAV) and of the edge's other end.
bool CollapseTopologyAllows(const TMeshSurface& m, int32_t theEdge, bool respectBoundary,
                            const T1DIntegerArray& ringOfAV, bool aVBorder,
                            const T1DIntegerArray& ringOfOther, bool otherBorder)
{
  const int32_t tw = m.edges[size_t(theEdge)].e;
  if (tw < TwinOpen) return false;
  const std::array<int32_t, 4> quad = CollapseQuad(m, theEdge);
  if (respectBoundary && (aVBorder || otherBorder)) return false;
  // An inner edge between two border vertices pinches the surface unless the twin's
  // triangle is an ear of the border.
  if (aVBorder && otherBorder && tw >= 0 &&
      (m.edges[size_t(MeshNext(tw))].e >= 0 || m.edges[size_t(MeshPrev(tw))].e >= 0))
    return false;
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      if (quad[size_t(i)] >= 0 && quad[size_t(i)] == quad[size_t(j)]) return false;
  // Link condition: the two ends share exactly the apexes of the edge's triangles.
  int32_t shared = 0;
  for (int32_t a : ringOfAV)
    shared += int32_t(std::count(ringOfOther.begin(), ringOfOther.end(), a));
  return tw < 0 ? shared == 1 : (shared == 2 && ringOfAV.size() != 3);
}

// The flip test of EdgeCollapsible: both ends moved to the midpoint turn no triangle
// around them by about 20 degrees or more.
bool CollapseKeepsFacing(const TMeshSurface& m, int32_t theEdge, int32_t aV,
                         const T1DIntegerArray& fanOfAV, const T1DIntegerArray& fanOfOther)
{
  const int32_t other = OtherEnd(m, theEdge, aV);
  const TMeshVertex &p = m.vertices[size_t(aV)], &q = m.vertices[size_t(other)];
  const vector3 mid{float((double(p.x) + q.x) / 2), float((double(p.y) + q.y) / 2),
                    float((double(p.z) + q.z) / 2)};
  return FanKeepsFacing(m, aV, other, mid, fanOfAV) &&
         FanKeepsFacing(m, other, aV, mid, fanOfOther);
}

}  // namespace

bool CollapseToKeepsFacing(const TMeshSurface& m, int32_t theEdge, int32_t aV, const vector3& at,
                           const T1DIntegerArray& fanOfAV, const T1DIntegerArray& fanOfOther, float leastCosine)
{
  const int32_t other = OtherEnd(m, theEdge, aV);
  return FanKeepsFacing(m, aV, other, at, fanOfAV, leastCosine) &&
         FanKeepsFacing(m, other, aV, at, fanOfOther, leastCosine);
}

TPinchedVertices::TPinchedVertices(TMeshSurface& m)
{
  const std::vector<int32_t> corners = CornerCounts(m);
  const int32_t n = int32_t(m.vertices.size());
  std::vector<uint8_t> pinched(size_t(n), 0);
  for (int32_t v = 0; v < n; ++v)
    if (IsNonManifoldVertex(m, corners, v)) {
      pinched[size_t(v)] = 1;
      ++count_;
    }
  if (count_ == 0) return;
  // Each one past the front trades places with a vertex at the front that is not one.
  int32_t front = 0;
  for (int32_t v = count_; v < n; ++v) {
    if (!pinched[size_t(v)]) continue;
    while (pinched[size_t(front)]) ++front;
    swaps_.emplace_back(v, front++);
  }
  std::vector<int32_t> to(static_cast<size_t>(n));
  for (int32_t v = 0; v < n; ++v) to[size_t(v)] = v;
  for (const auto& [a, b] : swaps_) {
    std::swap(m.vertices[size_t(a)], m.vertices[size_t(b)]);
    to[size_t(a)] = b;
    to[size_t(b)] = a;
  }
  for (TMeshEdge& e : m.edges) e.v = to[size_t(e.v)];
}

void TPinchedVertices::Follow(T1DIntegerArray& indices) const
{
  for (int32_t& x : indices)
    for (const auto& [a, b] : swaps_)
      if (x == a || x == b) {
        x = x == a ? b : a;
        break;
      }
}

bool EdgeCollapsible(const TMeshSurface& mesh, int32_t theEdge, int32_t aV, bool respectBoundary,
                     bool preventFlip, const TPinchedVertices* pinched)
{
  if (mesh.edges[size_t(theEdge)].e < TwinOpen) return false;
  if (pinched && pinched->Touch(mesh, theEdge)) return false;
  // The ring walks tell the border too.
  bool aVBorder, otherBorder;
  WalkBothRings(mesh, aV, OtherEnd(mesh, theEdge, aV), aVBorder, otherBorder);
  if (!CollapseTopologyAllows(mesh, theEdge, respectBoundary, ringA, aVBorder, ringB, otherBorder))
    return false;
  if (!preventFlip) return true;
  // The fan tests read every ring vertex's position: ask for all of them at once.
  for (int32_t v : ringA) PrefetchPosition(mesh, v);
  for (int32_t v : ringB) PrefetchPosition(mesh, v);
  fanScratch.clear();
  mesh.GetEmanatingEdges(aV, fanScratch);
  otherFan.clear();
  mesh.GetEmanatingEdges(OtherEnd(mesh, theEdge, aV), otherFan);
  return CollapseKeepsFacing(mesh, theEdge, aV, fanScratch, otherFan);
}

bool TMeshSurface::EdgeCollapsible(int32_t theEdge, int32_t aV, bool respectBoundary,
                                   bool preventFlip, const TPinchedVertices* pinched) const
{
  return ::EdgeCollapsible(*this, theEdge, aV, respectBoundary, preventFlip, pinched);
}

namespace {

enum class TSurvivorPlace { Midpoint, BorderEnd, Given };

uint8_t Between(uint8_t a, uint8_t b, double t)
{
  return uint8_t(std::lround(a + t * (double(b) - a)));
}

// place Given: the survivor goes to at.
int32_t Collapse(TMeshSurface& mesh, int32_t theEdge, int32_t aV, vectori4& vDeleted, vectori4& vShifted,
                 vectori4& vShiftTo, TSurvivorPlace place, const vector3& at, TTriangleMoves* moves)
{
  const bool retainBorder = place == TSurvivorPlace::BorderEnd;
  vDeleted.fill(-1);
  vShifted.fill(-1);
  vShiftTo.fill(-1);
  const int32_t tw = mesh.edges[size_t(theEdge)].e;
  std::array<int32_t, 2> dead{theEdge - theEdge % 3, tw >= 0 ? tw - tw % 3 : -1};
  std::array<int32_t, 4> quad = CollapseQuad(mesh, theEdge);
  if (aV == quad[1]) std::swap(quad[0], quad[1]);
  // The corners of theEdge's triangle at its head and at its tail; at the removed vertex
  // and at the survivor.
  const TMeshTexVertex t1 = mesh.texVertices[size_t(mesh.edges[size_t(theEdge)].t)];
  const TMeshTexVertex t2 = mesh.texVertices[size_t(mesh.edges[size_t(MeshPrev(theEdge))].t)];
  const bool headGoes = aV == mesh.edges[size_t(theEdge)].v;
  const TMeshTexVertex atRemoved = headGoes ? t1 : t2, atSurvivor = headGoes ? t2 : t1;

  std::array<T1DIntegerArray, 4>& fan = collapseFans;
  for (size_t p = 0; p < 4; ++p) {
    fan[p].clear();
    if (quad[p] >= 0) mesh.GetEmanatingEdges(quad[p], fan[p]);
  }
  const auto setCorners = [&mesh](const T1DIntegerArray& fanOf, const TMeshTexVertex& t) {
    for (int32_t g : fanOf) mesh.texVertices[size_t(mesh.edges[size_t(MeshPrev(g))].t)] = t;
  };
  if (place == TSurvivorPlace::Given) {
    // Colour, occlusion and the corners' texture coordinate go by where at lies between
    // the survivor (0) and the removed vertex (1); at an end the corners there keep theirs.
    const TMeshVertex r = mesh.vertices[size_t(quad[0])];
    TMeshVertex& s = mesh.vertices[size_t(quad[1])];
    const vector3 ps{s.x, s.y, s.z}, pr{r.x, r.y, r.z};
    const vector3 d = VectorSub3S(pr, ps);
    const double length2 = double(VectorDot3S(d, d));
    const double t = length2 > 0 ? std::clamp(double(VectorDot3S(VectorSub3S(at, ps), d)) / length2, 0.0, 1.0) : 0;
    s.x = at[0], s.y = at[1], s.z = at[2];
    s.ao = Between(s.ao, r.ao, t), s.r = Between(s.r, r.r, t), s.g = Between(s.g, r.g, t), s.b = Between(s.b, r.b, t);
    const TMeshTexVertex between{float(atSurvivor.tx + t * (double(atRemoved.tx) - atSurvivor.tx)),
                                 float(atSurvivor.ty + t * (double(atRemoved.ty) - atSurvivor.ty))};
    if (t > 0) setCorners(fan[1], between);
    if (t < 1) setCorners(fan[0], between);
  } else {
    // The survivor takes the midpoint, or with retainBorder the border end's place.
    int32_t s1 = quad[0], s2 = quad[1];
    if (retainBorder) {
      const bool removedOnBorder = mesh.VertexOnBoundary(quad[0]),
                 survivorOnBorder = mesh.VertexOnBoundary(quad[1]);
      if (removedOnBorder && !survivorOnBorder) s2 = s1;
      if (survivorOnBorder && !removedOnBorder) s1 = s2;
    }
    const TMeshVertex a = mesh.vertices[size_t(s1)], b = mesh.vertices[size_t(s2)];
    TMeshVertex& s = mesh.vertices[size_t(quad[1])];
    s.x = float((double(a.x) + b.x) * 0.5);
    s.y = float((double(a.y) + b.y) * 0.5);
    s.z = float((double(a.z) + b.z) * 0.5);
    s.ao = uint8_t((a.ao + b.ao) / 2);
    s.r = uint8_t((a.r + b.r) / 2);
    s.g = uint8_t((a.g + b.g) / 2);
    s.b = uint8_t((a.b + b.b) / 2);
    const TMeshTexVertex mid{float((double(t1.tx) + t2.tx) * 0.5), float((double(t1.ty) + t2.ty) * 0.5)};
    setCorners(fan[0], mid);
    setCorners(fan[1], mid);
  }

  const auto isDead = [&](int32_t h) { return h - h % 3 == dead[0] || h - h % 3 == dead[1]; };
  const auto firstAlive = [&](const T1DIntegerArray& list) {
    const auto it = std::find_if(list.begin(), list.end(), [&](int32_t g) { return !isDead(g); });
    return it == list.end() ? TwinCollapsing : *it;
  };
  std::array<int32_t, 4> keep{TwinCollapsing, TwinCollapsing, TwinCollapsing, TwinCollapsing};
  for (size_t p = 1; p < 4; ++p)
    if (quad[p] >= 0) keep[p] = firstAlive(fan[p]);
  // What left the removed vertex leaves the survivor once re-attached.
  if (keep[1] == TwinCollapsing) keep[1] = firstAlive(fan[0]);

  // Vertices left without triangles are exchanged with the last live vertex, then cut off.
  int32_t count = 0;
  const auto rename = [&](const T1DIntegerArray& fanOf, int32_t from, int32_t to) {
    for (int32_t g : fanOf)
      for (int32_t h = g - g % 3; h < g - g % 3 + 3; ++h)
        if (mesh.edges[size_t(h)].v == from) mesh.edges[size_t(h)].v = to;
  };
  for (size_t p = 0; p < 4; ++p) {
    if (quad[p] < 0 || keep[p] != TwinCollapsing) continue;
    ++count;
    vDeleted[p] = quad[p];
    int32_t last = int32_t(mesh.vertices.size()) - 1;
    const auto goingToo = [&](int32_t v) {
      for (size_t k = 0; k < 4; ++k)
        if (k != p && keep[k] == TwinCollapsing && quad[k] == v) return true;
      return false;
    };
    while (last >= 0 && goingToo(last)) --last;
    if (last == quad[p] || last < 0) continue;
    lastFan.clear();
    mesh.GetEmanatingEdges(last, lastFan);
    rename(lastFan, last, -1);
    rename(fan[p], quad[p], last);
    rename(lastFan, -1, quad[p]);
    for (size_t k = 0; k < 4; ++k)
      if (k != p && quad[k] == last) quad[k] = quad[p];
    std::swap(mesh.vertices[size_t(quad[p])], mesh.vertices[size_t(last)]);
    vShifted[p] = last;
    vShiftTo[p] = quad[p];
    for (size_t y = 0; y < p; ++y)
      if (vShifted[y] >= 0 && vShiftTo[y] == last) vShiftTo[y] = quad[p];
    quad[p] = last;
  }
  rename(fan[0], quad[0], quad[1]);
  for (size_t p = 0; p < 4; ++p)
    if (quad[p] >= 0) mesh.vertices[size_t(quad[p])].e = keep[p];

  // The outer neighbours of each dead triangle now face each other.
  for (int32_t d : dead) {
    if (d < 0) continue;
    std::array<int32_t, 2> sides{};
    size_t n = 0;
    for (int32_t h = d; h < d + 3; ++h)
      if (h != theEdge && h != tw) sides[n++] = h;
    const int32_t ta = mesh.edges[size_t(sides[0])].e, tb = mesh.edges[size_t(sides[1])].e;
    if (ta >= 0) mesh.edges[size_t(ta)].e = tb;
    if (tb >= 0) mesh.edges[size_t(tb)].e = ta;
  }

  // The last live triangles move into the dead slots.
  if (moves) *moves = {};
  for (size_t z = 0; z < 2; ++z) {
    if (dead[z] < 0) continue;
    const int32_t otherDead = dead[1 - z];
    int32_t last = int32_t(mesh.edges.size()) - 3;
    while (last >= 0 && last == otherDead) last -= 3;
    if (last != dead[z] && last >= 0) {
      if (moves) {
        moves->from[z] = last;
        moves->to[z] = dead[z];
      }
      for (int32_t n = 0; n < 3; ++n) {
        const int32_t t = mesh.edges[size_t(last + n)].e;
        if (t >= 0) mesh.edges[size_t(t)].e = dead[z] + n;
        int32_t& ve = mesh.vertices[size_t(mesh.edges[size_t(last + n)].v)].e;
        if (ve >= last && ve < last + 3) ve += dead[z] - last;
      }
      for (int32_t n = 0; n < 3; ++n)
        mesh.edges[size_t(dead[z] + n)] = mesh.edges[size_t(last + n)];
      mesh.groupingTris[size_t(dead[z] / 3)] = mesh.groupingTris[size_t(last / 3)];
      dead[z] = last;
    }
  }
  mesh.SetVerticesLength(int32_t(mesh.vertices.size()) - count);
  mesh.SetEdgesLength(int32_t(mesh.edges.size()) - 3 * ((dead[0] >= 0) + (dead[1] >= 0)));
  return count;
}

}  // namespace

int32_t CollapseEdgeComplete(TMeshSurface& mesh, int32_t theEdge, int32_t aV, vectori4& vDeleted,
                             vectori4& vShifted, vectori4& vShiftTo, bool retainBorder)
{
  return Collapse(mesh, theEdge, aV, vDeleted, vShifted, vShiftTo,
                  retainBorder ? TSurvivorPlace::BorderEnd : TSurvivorPlace::Midpoint, {}, nullptr);
}

int32_t CollapseEdgeTo(TMeshSurface& mesh, int32_t theEdge, int32_t aV, const vector3& at, vectori4& vDeleted,
                       vectori4& vShifted, vectori4& vShiftTo, TTriangleMoves& moves)
{
  return Collapse(mesh, theEdge, aV, vDeleted, vShifted, vShiftTo, TSurvivorPlace::Given, at, &moves);
}

int32_t TMeshSurface::CollapseEdgeComplete(int32_t theEdge, int32_t aV, vectori4& vDeleted,
                                           vectori4& vShifted, vectori4& vShiftTo,
                                           bool retainBorder)
{
  return ::CollapseEdgeComplete(*this, theEdge, aV, vDeleted, vShifted, vShiftTo, retainBorder);
}
