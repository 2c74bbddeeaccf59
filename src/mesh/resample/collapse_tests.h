#pragma once
// The tests of an edge collapse in parts, for callers that test many edges at once and
// overlap their memory waits: the rings of a vertex walked a step at a time, the
// topological tests on the two ends' rings, and the flip test. EdgeCollapsible is the
// three in a row.

#include <cstdint>

#include "mesh/model/mesh_surface.h"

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
      __builtin_prefetch(&m_.edges[size_t(e0_)]);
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
        __builtin_prefetch(&m_.edges[size_t(e_)]);
      }
    } else if (phase_ == Back) {
      if (c_ < 0 || steps_ > MeshWalkLimit) {
        phase_ = Done;
      } else {
        ring_.push_back(m_.edges[size_t(MeshNext(c_))].v);
        c_ = Twin(MeshNext(c_));
        if (c_ >= 0) __builtin_prefetch(&m_.edges[size_t(c_)]);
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

// The topological tests of EdgeCollapsible(theEdge, aV, respectBoundary, ...) given the
// rings and border answers of aV (ringOfAV) and of the edge's other end.
bool CollapseTopologyAllows(const TMeshSurface& m, int32_t theEdge, bool respectBoundary,
                            const T1DIntegerArray& ringOfAV, bool aVBorder,
                            const T1DIntegerArray& ringOfOther, bool otherBorder);

// The flip test of EdgeCollapsible: both ends moved to the midpoint turn no triangle
// around them by about 20 degrees or more.
bool CollapseKeepsFacing(const TMeshSurface& m, int32_t theEdge, int32_t aV);
