#pragma once
// Surface areas split by two distance thresholds.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// World areas in square millimetres closer than low, from low to high, farther than
// high and without a distance (a corner at MissingDistance), triangles split along
// the interpolated thresholds; all zero unless distancesAr has one entry per vertex
// (compare/area_bands.cpp).
void AreaByThresholdDistances(const TMeshSurface& mesh, double low, double high,
                              const T1DSingleVector& distancesAr, vectord4& areas);
