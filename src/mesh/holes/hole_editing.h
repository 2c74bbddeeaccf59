#pragma once

#include <cstdint>

class TMeshSurface;

// The edits of hole edit mode from two vertex numbers of the listed holes: two vertices
// of one hole divide it (false when they are neighbours in its loop); otherwise, when both
// lie on a boundary, the forward strip from vIdx1 to vIdx2 bridges them and the holes are
// detected again. False for equal vertices, an index that is no vertex, a vertex listed
// twice or vertices on no listed hole; true otherwise, also when a vertex is on no
// boundary (then nothing changes).
bool CreateNewHole(TMeshSurface& mesh, int32_t vIdx1, int32_t vIdx2);
