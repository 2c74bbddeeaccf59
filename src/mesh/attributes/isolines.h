#pragma once
// Isolines of the vertex attribute.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Polylines where the attribute crosses each threshold (an empty list reuses the stored
// thresholds); replaces isoLinePoints and isoLineSegments, leaves showIsolines.
void IsolineSegmentsFromAttributes(TMeshSurface& mesh, const T1DDoubleVector& theThresholds);

// Appends one free segment (sign 0, open).
void AddIsoline(TMeshSurface& mesh, const vectord3& origin, const vectord3& endpoint);
