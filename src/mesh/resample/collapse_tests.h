#pragma once
// The tests of an edge collapse in parts, for callers that test many edges at once and
// overlap their memory waits: the rings of a vertex walked a step at a time, the
// topological tests on the two ends' rings, and the flip test. EdgeCollapsible is the
// three in a row.

#include <cstdint>
#include <utility>
#include <vector>

#include "mesh/model/mesh_surface.h"

// Asks for a vertex record ahead of use: both of its ends, since the packed record can
// straddle two cache lines.
inline void PrefetchVertex(const TMeshSurface& m, int32_t v)
{
  const char* p = reinterpret_cast<const char*>(&m.vertices[size_t(v)]);
  __builtin_prefetch(p);
  __builtin_prefetch(p + sizeof(TMeshVertex) - 1);
}

// Asks for a vertex's position only: its first and last byte, on one or two cache lines.
inline void PrefetchPosition(const TMeshSurface& m, int32_t v)
{
  const char* p = reinterpret_cast<const char*>(&m.vertices[size_t(v)].x);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 3 * sizeof(float) - 1);
}

// Asks for the three half-edges of h's triangle ahead of use (at most two cache lines).
inline void PrefetchTriangle(const TMeshSurface& m, int32_t h)
{
  const char* p = reinterpret_cast<const char*>(&m.edges[size_t(h - h % 3)]);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 3 * sizeof(TMeshEdge) - 1);
}

// One vertex's ring neighbours, walked a step at a time, in the order and with the border
// answer of GetRingNeighbourhood; with fan, also the half-edges leaving the vertex that
// GetEmanatingEdges lists (in another order on a border).
class TRingWalk {
public:
  TRingWalk(const TMeshSurface& m, int32_t v, T1DIntegerArray& ring, T1DIntegerArray* fan = nullptr)
      : TRingWalk(m, m.vertices[size_t(v)].e, ring, fan, 0)
  {
  }
  // The walk from a given half-edge leaving the vertex instead of the one the vertex
  // stores: it needs no read of the vertex record. On a vertex whose triangles form one
  // fan the same neighbours and leaving half-edges come, in another order, when the stored
  // half-edge is among those leaving ones and the walk was not Cut.
  static TRingWalk FromEdge(const TMeshSurface& m, int32_t leaving, T1DIntegerArray& ring,
                            T1DIntegerArray& fan)
  {
    return TRingWalk(m, leaving, ring, &fan, 0);
  }
  bool Border() const { return border_; }
  // Whether the walk ended before its fan did (a vertex of more than MeshWalkLimit triangles).
  bool Cut() const { return cut_; }

  // One turn of the walk; false once it has ended.
  bool Step()
  {
    if (phase_ == Forward) {
      ring_.push_back(m_.edges[size_t(e_)].v);
      if (fan_) fan_->push_back(e_);
      const int32_t p = MeshPrev(e_);
      e_ = Twin(p);
      if (e_ < 0) {
        border_ = true;
        ring_.push_back(m_.edges[size_t(MeshPrev(p))].v);
        c_ = Twin(e0_);
        fanSteps_ = steps_;
        steps_ = 0;
        phase_ = Back;
      } else if (e_ == e0_) {
        phase_ = Done;
      } else if (++steps_ > MeshWalkLimit) {
        cut_ = true;
        phase_ = Done;
      } else {
        // The next turn reads e_ and the half-edge before it, maybe on another line.
        __builtin_prefetch(&m_.edges[size_t(e_)]);
        __builtin_prefetch(&m_.edges[size_t(MeshPrev(e_))]);
      }
    } else if (phase_ == Back) {
      if (c_ < 0 || steps_ > MeshWalkLimit) {
        cut_ = c_ >= 0;
        phase_ = Done;
      } else {
        ring_.push_back(m_.edges[size_t(MeshNext(c_))].v);
        if (fan_ && fanGoing_) fan_->push_back(MeshNext(c_));
        c_ = Twin(MeshNext(c_));
        // The leaving half-edges share one turn count over both ways round.
        if (c_ >= 0 && fanGoing_ && fanSteps_ + 1 > MeshWalkLimit) cut_ = true;
        if (c_ < 0 || ++fanSteps_ > MeshWalkLimit) fanGoing_ = false;
        if (c_ >= 0) __builtin_prefetch(&m_.edges[size_t(MeshNext(c_))]);
        ++steps_;
      }
    }
    return phase_ != Done;
  }

private:
  TRingWalk(const TMeshSurface& m, int32_t start, T1DIntegerArray& ring, T1DIntegerArray* fan, int)
      : m_(m), ring_(ring), fan_(fan)
  {
    ring_.clear();
    if (fan_) fan_->clear();
    e0_ = e_ = start;
    if (e0_ < 0)
      phase_ = Done;
    else
      PrefetchTriangle(m_, e0_);
  }
  enum TPhase { Forward, Back, Done };
  int32_t Twin(int32_t h) const
  {
    const int32_t t = m_.edges[size_t(h)].e;
    return t < int32_t(m_.edges.size()) ? t : -1;
  }
  const TMeshSurface& m_;
  T1DIntegerArray& ring_;
  T1DIntegerArray* fan_;
  int32_t e0_ = -1, e_ = -1, c_ = -1, steps_ = 0, fanSteps_ = 0;
  TPhase phase_ = Forward;
  bool border_ = false, fanGoing_ = true, cut_ = false;
};

// The topological tests of EdgeCollapsible(theEdge, aV, respectBoundary, ...) given the
// rings and border answers of aV (ringOfAV) and of the edge's other end.
bool CollapseTopologyAllows(const TMeshSurface& m, int32_t theEdge, bool respectBoundary,
                            const T1DIntegerArray& ringOfAV, bool aVBorder,
                            const T1DIntegerArray& ringOfOther, bool otherBorder);

// The flip test of EdgeCollapsible: both ends moved to the midpoint turn no triangle
// around them by about 20 degrees or more. fanOfAV and fanOfOther: the half-edges leaving
// each end, in any order.
bool CollapseKeepsFacing(const TMeshSurface& m, int32_t theEdge, int32_t aV,
                         const T1DIntegerArray& fanOfAV, const T1DIntegerArray& fanOfOther);

// The vertices where triangle fans only touch (a vertex whose corners form more than one
// fan). A collapse renames and moves the one fan it walks, so none of these may be an
// end or an apex of a collapse; a collapse's link condition keeps a manifold neighbourhood
// manifold, so they all come from the input and are found once. They are renumbered to
// the front, 0 to Count() - 1: a collapse removes none of them, so the compaction, which
// fills a freed slot with the last vertex, never moves one either.
class TPinchedVertices {
public:
  explicit TPinchedVertices(TMeshSurface& m);
  int32_t Count() const { return count_; }
  // Whether collapsing half-edge h (either way) touches one of them: its ends or apexes.
  bool Touch(const TMeshSurface& m, int32_t h) const
  {
    if (count_ == 0) return false;
    const int32_t tw = m.edges[size_t(h)].e;
    if (m.edges[size_t(h)].v < count_ || m.edges[size_t(MeshPrev(h))].v < count_ ||
        m.edges[size_t(MeshNext(h))].v < count_)
      return true;
    return tw >= 0 && m.edges[size_t(MeshNext(tw))].v < count_;
  }
  // Gives vertex indices taken before the renumbering their new numbers.
  void Follow(T1DIntegerArray& indices) const;

private:
  int32_t count_ = 0;
  std::vector<std::pair<int32_t, int32_t>> swaps_;
};
