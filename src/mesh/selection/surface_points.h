#pragma once
// Points on the surface, in world coordinates; only the triangles of ActiveSelection take part
// when it has any.

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;

// Writes n points uniform in area into pts[0..n-1]. False, pts untouched, when the taking-part
// area is 0; std::out_of_range, pts untouched, when n exceeds pts.
bool DistributePointsRandom(const TMeshSurface& mesh, TVd3Array& pts, int32_t n);

// One sweep pushing every point away from its neighbours and back onto the surface;
// returns the total push.
double SlidePointsByRepulsion(const TMeshSurface& mesh, TVd3Array& pts, double damping);

// One step of foundPt away from repelPt (flag bit 0) and towards attractPt (bit 1),
// back onto the surface.
void SlidePointByRepulsionAttraction(const TMeshSurface& mesh, const vectord3& repelPt,
                                     const vectord3& attractPt, uint8_t flag, vectord3& foundPt);
