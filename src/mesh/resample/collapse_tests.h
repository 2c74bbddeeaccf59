#pragma once
// The parts of the edge collapse tests: the rings of a vertex walked a step at a time (two
// walks in step overlap their memory waits), the flip tests, and the vertices no collapse
// may touch.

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
// answer of GetRingNeighbourhood.
class TRingWalk {
public:
  TRingWalk(const TMeshSurface& m, int32_t v, T1DIntegerArray& ring) : m_(m), ring_(ring)
  {
    ring_.clear();
    e0_ = e_ = m.vertices[size_t(v)].e;
    if (e0_ < 0)
      phase_ = Done;
    else
      PrefetchTriangle(m_, e0_);
  }
  bool Border() const { return border_; }

  // One turn of the walk; false once it has ended.
  bool Step()
  {
    if (phase_ == Forward) {
      ring_.push_back(m_.edges[size_t(e_)].v);
      const int32_t p = MeshPrev(e_);
      e_ = Twin(p);
      if (e_ < 0) {
        border_ = true;
        ring_.push_back(m_.edges[size_t(MeshPrev(p))].v);
        c_ = Twin(e0_);
        steps_ = 0;
        phase_ = Back;
      } else if (e_ == e0_ || ++steps_ > MeshWalkLimit) {
        phase_ = Done;
      } else {
        // The next turn reads e_ and the half-edge before it, maybe on another line.
        __builtin_prefetch(&m_.edges[size_t(e_)]);
        __builtin_prefetch(&m_.edges[size_t(MeshPrev(e_))]);
      }
    } else if (phase_ == Back) {
      if (c_ < 0 || steps_ > MeshWalkLimit) {
        phase_ = Done;
      } else {
        ring_.push_back(m_.edges[size_t(MeshNext(c_))].v);
        c_ = Twin(MeshNext(c_));
        if (c_ >= 0) __builtin_prefetch(&m_.edges[size_t(MeshNext(c_))]);
        ++steps_;
      }
    }
    return phase_ != Done;
  }

private:
  enum TPhase { Forward, Back, Done };
  int32_t Twin(int32_t h) const
  {
    const int32_t t = m_.edges[size_t(h)].e;
    return t < int32_t(m_.edges.size()) ? t : -1;
  }
  const TMeshSurface& m_;
  T1DIntegerArray& ring_;
  int32_t e0_ = -1, e_ = -1, c_ = -1, steps_ = 0;
  TPhase phase_ = Forward;
  bool border_ = false;
};

// For a collapse that moves both ends of theEdge to at: every triangle around them that
// stays keeps the cosine between its normals before and after at leastCosine or above
// (0.94: it turns by less than about 20 degrees; the least positive number: it neither
// folds over nor flattens to a line). fanOfAV, fanOfOther: the half-edges leaving aV and
// the other end, in any order.
bool CollapseToKeepsFacing(const TMeshSurface& m, int32_t theEdge, int32_t aV, const vector3& at,
                           const T1DIntegerArray& fanOfAV, const T1DIntegerArray& fanOfOther, float leastCosine);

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
