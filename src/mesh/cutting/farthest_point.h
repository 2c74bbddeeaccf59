#pragma once
// The point of a mesh farthest from a given point, all in the mesh's own frame (no matrix).

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;

// Over the vertices (mode 0) or over the mesh's points on the plane x = 0, y = 0 or z = 0
// (modes 1 to 3: vertices on the plane and the crossings of the edges that pass through
// it); the first in scan order wins a tie and a point at theOrigin is never taken. False,
// foundPt untouched, for a mesh without vertices or another mode; true with foundPt
// untouched when no point qualifies.
bool FarthestFromPoint(const TMeshSurface& mesh, const vectord3& theOrigin, int32_t mode, vectord3& foundPt);
