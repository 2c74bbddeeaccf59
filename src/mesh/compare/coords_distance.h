#pragma once
// Distances from world points to a mesh's surface.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// Distances from the world points coords to this mesh's surface, one entry each,
// MissingDistance where none: ten units to the millimetre, negative where the point lies
// behind the closest triangle (unless absoluteValues); with excludeOverhang only closest
// points inside the surface (not on an open side or border vertex) count. Stopped, it
// answers -1 and leaves distancesAr as it was; otherwise the number recorded
// (coords_distance.cpp).
int32_t Coords2MeshDistance(const TMeshSurface& mesh, const TVd3Array& coords, bool excludeOverhang,
                            bool absoluteValues, TProgressGauge* aGauge,
                            T1DSingleVector& distancesAr);
