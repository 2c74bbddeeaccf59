/*
 * Meets a line with one chosen triangle, finds the nearest triangle ahead of a point, or gathers
 * the hits on both sides of it; without a hit the first returns 0, the others -1.
 */
#pragma once
// Ray and line intersections with the triangles; linear scans.

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;

int32_t TriLineIntersection(const TMeshSurface& mesh, const vectord3& thePt, const vectord3& rayDir,
                            int32_t triIdx, vectord3& foundPt, vectord3& bcoords,
                            bool considerMatrix);
int32_t TriRayIntersection(const TMeshSurface& mesh, const vectord3& thePt, const vectord3& theDir,
                           vectord3& foundPt, bool meshCoords);
int32_t TriRayAllIntersections(const TMeshSurface& mesh, const vectord3& thePt,
                               const vectord3& theDir, TRulerIntersectionArray& foundPts);
