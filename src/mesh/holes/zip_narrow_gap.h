#pragma once
// Joining two listed holes by a band of triangles, without new vertices.

#include <cstdint>

class TMeshSurface;

// A band of triangles between holes idx1 and idx2 (their loops walked in opposite senses from
// their nearest vertices, each step chosen by the smallest area over ZipLookAheadDepth steps),
// then its rungs swapped for better triangles; no vertex is added. New triangles go into
// ActiveSelection with select. Clears the hole list. False, nothing changed, for equal indices or
// a hole with a fault (HoleFault, joined).
bool ZipNarrowGap(TMeshSurface& mesh, int32_t idx1, int32_t idx2, bool select);
