#pragma once
// Projection onto a coordinate plane, and the relaxed draft in the plane.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
struct TLongProcessStruct;

// Projects the vertices (only the selected ones when selected) onto the world plane
// z = 0 (plane 0), y = 0 (1) or x = 0 (2), keeping the matrix; other planes do nothing.
void FlattenPlain(TMeshSurface& mesh, int32_t plane, bool selected);

// Freezes the matrix, drops z and, with bool1, relaxes the edges in the plane towards
// their lengths in space (up to 10001 passes, a redraw after each), undoing a move that
// turns a triangle around the moved vertex over. Stop keeps the passes done.
void FlattenDraft(TMeshSurface& mesh, TLongProcessStruct& aStruct);
