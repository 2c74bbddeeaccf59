#pragma once
// Consistent orientation of the connected pieces of a mesh.

#include <cstdint>

class TMeshSurface;

// Half-edge h and its twin w run in opposite directions.
bool TwinsRunOpposite(const TMeshSurface& mesh, int32_t h, int32_t w);

// Flips triangles so that every connected piece (triangles joined by twins) is consistently
// oriented: a flood from the piece's lowest-numbered triangle flips each neighbour wound
// against it. Where the flood had to flip any triangle, the way the whole piece faces is
// then chosen from its shape rather than from that triangle: a closed piece faces away from
// the solid it bounds (outward, or inward when it lies inside an odd number of other closed
// pieces, as the wall of a cavity does), an open piece keeps the winding of the larger part
// of its area. A piece that was consistent keeps its winding. False when some piece cannot
// be made consistent (a Moebius strip); the flips made stay. Raises std::bad_alloc when
// memory runs out before anything changed.
bool OrientPieces(TMeshSurface& mesh);
