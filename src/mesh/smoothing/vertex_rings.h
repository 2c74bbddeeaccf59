#pragma once
// What the smoothing passes read of the connectivity, gathered once per call: each
// vertex's one-ring in the order GetRingNeighbourhood gives it, whether the vertex lies on
// an open edge, and how the triangles of its leaving half-edges meet a selection group.
// Also the sharing of a pass's vertices over the cores. Private to the smoothing
// operations.

#include <cstdint>
#include <functional>
#include <vector>

class TMeshSurface;

enum TRingFlag : uint8_t {
  RingOnBoundary = 1,  // the vertex lies on an open edge
  RingAnySelected = 2,  // a triangle of its leaving half-edges is in the group
  RingAllSelected = 4,  // every triangle of its leaving half-edges is in the group
};

struct TVertexRings {
  std::vector<int32_t> start;  // the ring of v is neighbours[start[v] .. start[v + 1])
  std::vector<int32_t> neighbours;
  std::vector<uint8_t> flags;  // TRingFlag bits per vertex

  int32_t Count(int32_t v) const { return start[size_t(v) + 1] - start[size_t(v)]; }
  const int32_t* Ring(int32_t v) const { return neighbours.data() + start[size_t(v)]; }
};

// Asked by the calling thread between its blocks with the number of items done so far;
// false stops the work.
using TGoOn = std::function<bool(int64_t done)>;

// Calls work(begin, end) over [0, count) in blocks on every core (the calling thread
// takes part). False when goOn answered false: blocks not yet begun are then left
// undone. An exception of work ends the sharing and is raised again here.
bool ShareVertexBlocks(int32_t count, const std::function<void(int32_t, int32_t)>& work,
                       const TGoOn& goOn);

// Gathers the rings of every vertex of mesh; selection 0 tests no group (the selection
// flags stay clear), otherwise a triangle is in it when its group byte equals selection.
// False when goOn stopped it (rings then incomplete). Raises std::bad_alloc.
bool GatherVertexRings(const TMeshSurface& mesh, int32_t selection, TVertexRings& rings,
                       const TGoOn& goOn);

// Whether any edge of mesh has three or more triangles.
bool HasNonManifoldEdges(const TMeshSurface& mesh);
