#pragma once
// Whether two triangles in space share a point, touching included: the interval test on
// the line where their planes meet, without divisions, with a branch for coplanar
// triangles, in Double. A corner nearer than 1e-7 (in the units of the unnormalised plane
// normal) to the other triangle's plane counts as on it.

#include "framework/vector_types.h"

bool TriTriIntersect(const vectord3& V0, const vectord3& V1, const vectord3& V2, const vectord3& U0,
                     const vectord3& U1, const vectord3& U2);
