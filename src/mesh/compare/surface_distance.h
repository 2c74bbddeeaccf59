#pragma once
// The signed distance of a point to a mesh's surface, as the distance maps measure it.

#include "framework/vector_types.h"

class TMeshSurface;

// Distance in millimetres from the world point p to the closest point of target's
// surface, searched through its triangle tree (built through its matrix); positive on
// the side its triangles face (counter-clockwise winding), negative behind, 0 on it or
// square to the normal of the closest feature (face, the mean of the two faces of an
// edge, or the angle-weighted normal of a corner). absoluteDist gives the plain
// distance. MissingDistance when there is no triangle, or, with excludeOverhang, when
// the closest feature lies on the target's open boundary. normalMatrix is the transpose
// of the inverse of target.theMatrix. hint carries the closest triangle's place in the
// tree from one query to the next (start with -1): neighbouring queries then search from
// a near bound.
float SurfaceDistance(const TMeshSurface& target, const TMatrix4d& normalMatrix, const vectord3& p,
                      bool excludeOverhang, bool absoluteDist, int32_t& hint);
