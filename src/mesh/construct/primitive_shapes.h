#pragma once
// Closed primitive shapes.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// A closed shape centred on the origin with the identity matrix: 0 a cube of edge 200,
// 1 to 3 spheres of radius 100 with 80, 320 and 1280 faces, 4 a torus of outer radius 135
// and tube radius 35; any other type gives the cube. False when memory runs out.
bool CreateShape(TMeshSurface& mesh, int32_t shapeType);
