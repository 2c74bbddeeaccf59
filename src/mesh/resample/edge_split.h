#pragma once
// Splitting the edges longer than a limit, shared by refinement and remeshing.

#include <cstdint>
#include <functional>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Splits at its midpoint every edge longer than limit whose half-edge met first passes
// takesPart (keepBorders leaves open edges whole), each exactly once, the arrays grown once.
// An inner edge gains a vertex and two triangles, an open one a vertex and one triangle;
// the new vertex averages position, ambient occlusion and colour and takes the halfway
// turn between the two normals. The new triangles keep group 0 or, with copyGroups, take the
// byte of the triangle they came from; new half-edges use texture coordinate 0. Returns the
// number of edges split.
int32_t SplitLongEdges(TMeshSurface& m, double limit, bool keepBorders,
                       const std::function<bool(int32_t)>& takesPart, bool copyGroups);
