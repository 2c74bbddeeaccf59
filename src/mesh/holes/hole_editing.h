#pragma once
// Boundary editing of the listed holes in edit mode.

#include <cstdint>

class TMeshSurface;
enum TErrorCode : uint8_t;

// A click at the world point (x, y, z) on hole idx in edit mode: the first click picks
// the hole's vertex nearest to it; a second click on the same hole divides its loop at
// the two vertices (the new part appended to the list), on another hole bridges the two
// holes by the better-shaped strip of two triangles and detects the holes again.
// EC_Unknown when ignored (no such selected hole), EC_VertexNotValid when the vertex
// lies on another hole or repeats or neighbours the first pick.
TErrorCode ProcessHoleClick(TMeshSurface& mesh, double x, double y, double z, int32_t idx);

// Moves the vertices of hole holesIdx onto the world plane z = 0; 0 for a bad index.
int32_t ExtendHoleBoundaryToZzero(TMeshSurface& mesh, int32_t holesIdx);

// The edits of hole edit mode from two vertex numbers of the listed holes: two vertices
// of one hole divide it (false when they are neighbours in its loop); otherwise, when both
// lie on a boundary, the forward strip from vIdx1 to vIdx2 bridges them and the holes are
// detected again. False for equal vertices, an index that is no vertex, a vertex listed
// twice or vertices on no listed hole; true otherwise, also when a vertex is on no
// boundary (then nothing changes).
bool CreateNewHole(TMeshSurface& mesh, int32_t vIdx1, int32_t vIdx2);
