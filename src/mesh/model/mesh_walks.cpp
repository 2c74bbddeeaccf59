// Walks around vertices and triangles over the half-edge connectivity. Every walk counts
// its turns and stops past MeshWalkLimit, so twins that do not point back cannot trap it.

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "mesh/model/mesh_surface.h"

namespace {

// Read-only view with the notation of the walks; a twin outside the array counts as open.
struct Walk {
  const TMeshSurface& m;
  // Negative twins pass through unchanged, so callers test for < 0 and not for -1.
  int32_t Twin(int32_t h) const
  {
    const int32_t t = m.edges[static_cast<size_t>(h)].e;
    return t < static_cast<int32_t>(m.edges.size()) ? t : -1;
  }
  int32_t End(int32_t h) const { return m.edges[static_cast<size_t>(h)].v; }
  // A half-edge stores just its end vertex; its start is where the previous half-edge of the same
  // triangle ends.
  int32_t Start(int32_t h) const { return End(MeshPrev(h)); }
  // The one half-edge remembered for a vertex, which leaves it and starts the walks; a negative
  // value means there is none.
  int32_t Stored(int32_t v) const { return m.vertices[static_cast<size_t>(v)].e; }
};

int32_t Tri(int32_t h)
{
  return h / 3;
}

// Counter-clockwise from e0 over the half-edges leaving the vertex, calling emit for
// each; then, after an open edge and when twin(e0) is not open, clockwise from twin(e0)
// calling emitBack with each arriving half-edge c. The step count continues into the
// second walk unless freshCount.
template <class Emit, class EmitBack>
void TwoWayWalk(const Walk& w, int32_t e0, Emit emit, EmitBack emitBack, bool freshCount = false)
{
  int32_t steps = 0;
  int32_t e = e0;
  bool open = false;
  for (;;) {
    emit(e);
    // MeshPrev(e) arrives at the vertex, so its twin leaves it again in the neighbouring triangle.
    // That is one turn.
    const int32_t n = w.Twin(MeshPrev(e));
    if (n < 0) {
      open = true;
      break;
    }
    e = n;
    // After a full circle open stays false, so the second walk is skipped and e0 is not emitted
    // twice.
    if (e == e0 || ++steps > MeshWalkLimit) break;
  }
  if (!open || w.Twin(e0) < 0) return;
  if (freshCount) steps = 0;
  // c arrives at the vertex and MeshNext(c) leaves it, so the twin of the latter arrives from the
  // next triangle. c is emitted before the end test, which keeps the last triangle of the fan in
  // the result.
  for (int32_t c = w.Twin(e0);;) {
    emitBack(c);
    c = w.Twin(MeshNext(c));
    if (c < 0 || ++steps > MeshWalkLimit) break;
  }
}

}  // namespace

// Turning one way is enough: a closed fan comes back to e0, and an open one must meet its open
// edge. A vertex without a half-edge, or a walk over the limit, gives false.
bool TMeshSurface::VertexOnBoundary(int32_t aV) const
{
  const Walk w{*this};
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return false;
  int32_t e = e0;
  for (int32_t steps = 0;;) {
    e = w.Twin(MeshPrev(e));
    if (e < 0) return true;
    if (e == e0 || ++steps > MeshWalkLimit) return false;
  }
}

// Turns around aV until it meets an open half-edge, coping with neighbours of opposite
// orientation. While winding is true e leaves aV, otherwise e arrives at it, and nextV is the far
// end in either case. The final winding tells the caller which way boundaryEdge runs.
bool TMeshSurface::NextVertexOnBoundary(int32_t aV, int32_t& nextV, int32_t& boundaryEdge, bool& winding) const
{
  const Walk w{*this};
  nextV = boundaryEdge = -1;
  winding = true;
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return false;
  int32_t e = e0;
  for (int32_t steps = 0;;) {
    const int32_t t = w.Twin(e);
    if (t < 0) {
      nextV = winding ? w.End(e) : w.Start(e);
      boundaryEdge = e;
      return true;
    }
    // Twins of consistently oriented triangles run in opposite directions and end at different
    // vertices. A shared end means the neighbour is turned over, so the walk must go on with the
    // other kind of half-edge.
    if (w.End(t) == w.End(e)) winding = !winding;
    e = winding ? MeshNext(t) : MeshPrev(t);
    if (e == e0 || ++steps > MeshWalkLimit) return false;
  }
}

bool TMeshSurface::NextVertexAlongBoundary(int32_t aV, int32_t& nextV, int32_t& boundaryEdge, bool direction) const
{
  const Walk w{*this};
  nextV = boundaryEdge = -1;
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return false;
  // With direction true the walk moves over half-edges leaving aV, otherwise over those arriving
  // at it, so it finds one or the other border of the fan. It relies on consistent orientation,
  // unlike NextVertexOnBoundary.
  const int32_t s = direction ? e0 : MeshPrev(e0);
  int32_t e = s;
  for (int32_t steps = 0;;) {
    if (w.Twin(e) < 0) {
      nextV = direction ? w.End(e) : w.Start(e);
      boundaryEdge = e;
      return true;
    }
    e = direction ? MeshNext(w.Twin(e)) : MeshPrev(w.Twin(e));
    if (e == s || ++steps > MeshWalkLimit) return false;
  }
}

bool TMeshSurface::PreviousVertexOnBoundary(int32_t aV, int32_t& prevV, int32_t& boundaryEdge) const
{
  const Walk w{*this};
  prevV = boundaryEdge = -1;
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return false;
  int32_t e = e0;
  for (int32_t steps = 0;;) {
    // Only arriving half-edges are tested, so an open one starts at the previous boundary vertex.
    const int32_t p = MeshPrev(e);
    if (w.Twin(p) < 0) {
      boundaryEdge = p;
      prevV = w.Start(p);
      return true;
    }
    e = w.Twin(p);
    if (e == e0 || ++steps > MeshWalkLimit) return false;
  }
}

// The returned half-edge runs from aV1 to aV2, so argument order matters on a boundary: in a lone
// triangle with corners 0, 1, 2, (0, 1) gives half-edge 1 but (1, 0) gives -1. The nonManifoldSafe
// path scans the triangles without using twins, at a cost linear in mesh size; the other path
// turns around aV1 and depends on its stored half-edge.
int32_t TMeshSurface::GetConnectingEdge(int32_t aV1, int32_t aV2, bool nonManifoldSafe) const
{
  const Walk w{*this};
  if (nonManifoldSafe) {
    for (int32_t a = 0; a + 2 < static_cast<int32_t>(edges.size()); a += 3) {
      const int32_t c0 = w.End(a), c1 = w.End(a + 1), c2 = w.End(a + 2);
      if (c0 == aV1 && c1 == aV2) return a + 1;
      if (c1 == aV1 && c2 == aV2) return a + 2;
      if (c2 == aV1 && c0 == aV2) return a;
    }
    return -1;
  }
  const int32_t n = static_cast<int32_t>(vertices.size());
  if (aV1 < 0 || aV2 < 0 || aV1 >= n || aV2 >= n) return -1;
  const int32_t e0 = w.Stored(aV1);
  if (e0 < 0) return -1;
  int32_t e = e0;
  for (int32_t steps = 0;;) {
    if (w.End(e) == aV2) return e;
    e = w.Twin(MeshPrev(e));
    if (e < 0) break;
    // A closed fan has now been seen completely, so the clockwise walk could find nothing new.
    if (e == e0) return -1;
    if (++steps > MeshWalkLimit) break;
  }
  // Covers the part of an open fan on the other side of e0.
  int32_t c = w.Twin(e0);
  for (int32_t steps = 0; c >= 0 && steps <= MeshWalkLimit; ++steps) {
    const int32_t h = MeshNext(c);
    if (w.End(h) == aV2) return h;
    c = w.Twin(h);
  }
  return -1;
}

// Lists leaving half-edges, plus the open arriving one at a boundary, since no leaving half-edge
// represents that side. At a closed vertex e0 is both first and last: three triangles give four
// entries.
void TMeshSurface::GetVertexEdges(int32_t aV, T1DIntegerArray& edgesAr) const
{
  const Walk w{*this};
  edgesAr.clear();
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return;
  edgesAr.push_back(e0);
  int32_t steps = 0;
  bool open = false;
  for (int32_t cur = e0;;) {
    const int32_t p = MeshPrev(cur);
    cur = w.Twin(p);
    if (cur < 0) {
      edgesAr.push_back(p);
      open = true;
      break;
    }
    edgesAr.push_back(cur);
    if (cur == e0 || ++steps > MeshWalkLimit) break;
  }
  if (!open || w.Twin(e0) < 0) return;
  for (int32_t c = w.Twin(e0);;) {
    const int32_t h = MeshNext(c);
    edgesAr.push_back(h);
    c = w.Twin(h);
    if (c < 0 || ++steps > MeshWalkLimit) break;
  }
}

void TMeshSurface::GetAllVertexEdges(int32_t aV, T1DIntegerArray& edgesAr) const
{
  const Walk w{*this};
  edgesAr.clear();
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return;
  TwoWayWalk(
      w, e0,
      [&](int32_t e) {
        // Each triangle of the fan adds its two half-edges that touch the vertex, so both halves
        // of a paired edge appear in the list.
        edgesAr.push_back(e);
        edgesAr.push_back(MeshPrev(e));
      },
      [&](int32_t c) {
        edgesAr.push_back(c);
        edgesAr.push_back(MeshNext(c));
      });
}

// Gives one leaving half-edge per triangle. At a boundary the open arriving half-edge is not
// listed, so the neighbour behind it is missing; GetVertexEdges includes it.
void TMeshSurface::GetEmanatingVertexEdges(int32_t aV, T1DIntegerArray& edgesAr) const
{
  const Walk w{*this};
  edgesAr.clear();
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return;
  TwoWayWalk(
      w, e0, [&](int32_t e) { edgesAr.push_back(e); },
      [&](int32_t c) { edgesAr.push_back(MeshNext(c)); });
}

void TMeshSurface::GetReturningVertexEdges(int32_t aV, T1DIntegerArray& edgesAr) const
{
  const Walk w{*this};
  edgesAr.clear();
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return;
  TwoWayWalk(
      w, e0, [&](int32_t e) { edgesAr.push_back(MeshPrev(e)); },
      [&](int32_t c) { edgesAr.push_back(c); });
}

void TMeshSurface::GetEmanatingEdges(int32_t aV, T1DIntegerArray& edgesAr) const
{
  const Walk w{*this};
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) {
    edgesAr.clear();
    return;
  }
  // On a boundary vertex the counter-clockwise run is reversed and the clockwise run's
  // outgoing half-edges follow it, so the list runs one way round.
  const size_t s = edgesAr.size();
  // Index of the last counter-clockwise entry, set when the clockwise walk first emits. It stays
  // empty for a closed fan or when that walk does not run, and then nothing is reversed.
  std::optional<size_t> lastForward;
  TwoWayWalk(
      w, e0, [&edgesAr](int32_t e) { edgesAr.push_back(e); },
      [&edgesAr, &lastForward](int32_t c) {
        if (!lastForward) lastForward = edgesAr.size() - 1;
        edgesAr.push_back(MeshNext(c));
      },
      true);
  // Counter-clockwise e0, e1, e2 followed by clockwise f1, f2 becomes e2, e1, e0, f1, f2. Reversal
  // starts at s, so entries the caller already had keep their places.
  if (lastForward)
    std::reverse(edgesAr.begin() + static_cast<std::ptrdiff_t>(s),
                 edgesAr.begin() + static_cast<std::ptrdiff_t>(*lastForward) + 1);
}

// Counts the edges at the vertex: a closed fan has as many as triangles, an open fan one more, so
// a lone triangle gives 2.
int32_t TMeshSurface::VertexValence(int32_t aV) const
{
  const Walk w{*this};
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return 0;
  int32_t count = 1, steps = 0;
  for (int32_t e = e0; w.Twin(e) >= 0;) {
    e = MeshNext(w.Twin(e));
    if (e == e0) return count;
    ++count;
    if (++steps > MeshWalkLimit) break;
  }
  // Accounts for the second border edge of the open fan, which has no leaving half-edge of its
  // own.
  ++count;
  for (int32_t p = MeshPrev(e0); w.Twin(p) >= 0 && ++steps <= MeshWalkLimit;) {
    p = MeshPrev(w.Twin(p));
    ++count;
  }
  return count;
}

// Finds both open half-edges at the vertex, p arriving and h leaving, and compares their far ends.
// If these are the same vertex, the two edges alone enclose a hole. Closed fans and vertices
// without a half-edge give false.
bool TMeshSurface::CheckTwoHole(int32_t aV) const
{
  const Walk w{*this};
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return false;
  int32_t steps = 0, p;
  for (int32_t e = e0;;) {
    p = MeshPrev(e);
    if (w.Twin(p) < 0) break;
    e = w.Twin(p);
    if (e == e0 || ++steps > MeshWalkLimit) return false;
  }
  int32_t h = e0;
  while (w.Twin(h) >= 0) {
    h = MeshNext(w.Twin(h));
    if (++steps > MeshWalkLimit) return false;
  }
  return w.End(h) == w.Start(p);
}

// Counts the triangles around the vertex, so a lone triangle gives 1 where VertexValence gives 2.
// It also keeps going across neighbours of opposite orientation by switching between MeshPrev and
// MeshNext.
int32_t TMeshSurface::GetEmanatingEdgesCount(int32_t aV) const
{
  const Walk w{*this};
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return 0;
  int32_t count = 1;
  bool forward = true;
  int32_t e = e0;
  for (int32_t steps = 0;;) {
    const int32_t h = forward ? MeshPrev(e) : MeshNext(e);
    e = w.Twin(h);
    if (e < 0) break;
    if (e == e0 || ++steps > MeshWalkLimit) return count;
    if (w.End(e) == w.End(h)) forward = !forward;
    ++count;
  }
  forward = true;
  // The second pass starts from the arriving half-edge of the same first triangle, which is
  // already counted, so only triangles beyond twin(e0) are added.
  const int32_t s = MeshPrev(e0);
  e = s;
  for (int32_t steps = 0;;) {
    const int32_t h = forward ? MeshNext(e) : MeshPrev(e);
    e = w.Twin(h);
    if (e < 0 || e == s || ++steps > MeshWalkLimit) return count;
    if (w.End(h) == w.End(e)) forward = !forward;
    ++count;
  }
}

void TMeshSurface::GetTriRingNeighbourhood(int32_t aTri, T1DIntegerArray& triAr) const
{
  const Walk w{*this};
  triAr.assign(1, aTri);
  // Turns around one corner; true when it ended at an open edge.
  auto turn = [&](int32_t h, bool forward) {
    for (int32_t steps = 0; steps <= MeshWalkLimit; ++steps) {
      const int32_t t = w.Twin(h);
      if (t < 0) return true;
      if (Tri(t) == aTri) return false;
      // A triangle sharing a side with aTri is met from two corners, so duplicates are filtered
      // here.
      if (std::find(triAr.begin(), triAr.end(), Tri(t)) == triAr.end()) triAr.push_back(Tri(t));
      h = forward ? MeshNext(t) : MeshPrev(t);
      if (triAr.size() > static_cast<size_t>(MeshWalkLimit)) return false;
    }
    return false;
  };
  const int32_t a = 3 * aTri;
  // Both calls turn around the corner where half-edge a starts and a + 2 ends. The second is
  // needed only if the first stopped at an open edge; the next two lines do the same for the other
  // corners.
  if (turn(a, true)) turn(a + 2, false);
  if (turn(a + 2, true)) turn(a + 1, false);
  if (turn(a + 1, true)) turn(a, false);
}

// At a closed vertex the neighbours come in order around it. At a boundary the counter-clockwise
// run comes first and the clockwise run is appended, so the list is not one continuous sweep.
// onBoundary also stays false when the walk limit stops the turn.
void TMeshSurface::GetRingNeighbourhood(int32_t aV, T1DIntegerArray& vertexAr, bool& onBoundary) const
{
  const Walk w{*this};
  onBoundary = false;
  vertexAr.clear();
  const int32_t e0 = w.Stored(aV);
  if (e0 < 0) return;
  int32_t e = e0, p = e0;
  for (int32_t steps = 0;;) {
    vertexAr.push_back(w.End(e));
    p = MeshPrev(e);
    e = w.Twin(p);
    if (e < 0) break;
    if (e == e0 || ++steps > MeshWalkLimit) return;
  }
  onBoundary = true;
  // The last triangle's open side leads to a neighbour that the loop above could not reach through
  // a leaving half-edge.
  vertexAr.push_back(w.Start(p));
  for (int32_t c = w.Twin(e0), steps = 0; c >= 0 && steps <= MeshWalkLimit; ++steps) {
    vertexAr.push_back(w.End(MeshNext(c)));
    c = w.Twin(MeshNext(c));
  }
}

void TMeshSurface::GetNRingNeighbourhood(int32_t aV, int32_t n, T1DIntegerArray& vertexAr) const
{
  // The visited marks belong to this call alone, so concurrent queries and other users
  // of the vertex flags never disturb each other.
  std::unordered_set<int32_t> visited{aV};
  vertexAr.assign(1, aV);
  size_t ringStart = 0;
  T1DIntegerArray ring;
  for (int32_t r = 1; r <= n; ++r) {
    // The end is fixed before the loop because vertexAr grows inside it; vertices added now are
    // expanded in the next round. With n = 0 the result is just aV.
    const size_t ringEnd = vertexAr.size();
    for (size_t i = ringStart; i < ringEnd; ++i) {
      bool onBoundary;
      GetRingNeighbourhood(vertexAr[i], ring, onBoundary);
      for (int32_t v : ring)
        if (visited.insert(v).second) vertexAr.push_back(v);
    }
    ringStart = ringEnd;
  }
}

// Starts from the given triangle and not from the vertex's stored half-edge, so where several fans
// meet at aV the result is the fan containing aTri. If aV is not a corner of aTri, triAr is left
// untouched.
void TMeshSurface::GetTriNeighbourhoodVertex(int32_t aV, int32_t aTri, T1DIntegerArray& triAr) const
{
  const Walk w{*this};
  int32_t j = -1;
  for (int32_t k = 0; k < 3; ++k)
    if (w.End(3 * aTri + k) == aV) j = k;
  if (j < 0) return;
  // The half-edge leaving corner j is the one after it: for aTri = 4 and j = 2 this is 12 + 0 =
  // 12.
  const int32_t e = 3 * aTri + (j + 1) % 3;
  triAr.assign(1, aTri);
  bool open = false;
  int32_t cur = e;
  for (int32_t steps = 0;;) {
    cur = w.Twin(MeshPrev(cur));
    if (cur < 0) {
      open = true;
      break;
    }
    if (cur == e || ++steps > MeshWalkLimit) break;
    triAr.push_back(Tri(cur));
  }
  if (!open) return;
  // An open edge ended the first turn, so the rest of the fan is collected the other way round,
  // from the arriving half-edge of the same triangle.
  const int32_t s = MeshPrev(e);
  cur = s;
  for (int32_t steps = 0;;) {
    cur = w.Twin(MeshNext(cur));
    if (cur < 0 || cur == s || ++steps > MeshWalkLimit) break;
    triAr.push_back(Tri(cur));
  }
}
