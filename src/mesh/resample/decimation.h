#pragma once
// Decimation by edge collapses, the cheapest of the mesh first.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
struct TLongProcessStruct;

// The vertex count a decimation by percent aims at: vertices * (100 - percent) / 100
// rounded half to even, at least 4.
int32_t DecimationTarget(int32_t vertices, int32_t percent);

// Removes int1 percent of the vertices (to DecimationTarget) by edge collapses, always the
// cheapest of the mesh: an edge's head moves onto its tail, which keeps its place, at the
// cost of the error quadric of both ends there (squared distances from the planes of the
// triangles they stand for, and of planes on the border edges), so collapses that leave
// the shape as it was run first; runs repeat exactly. No collapse folds a triangle over or
// flattens it to a line; bool2 also refuses one turning a triangle by about 20 degrees;
// bool1 keeps border vertices. Ends short when no collapse is allowed (returnType
// rtWarning), or on Stop, with the mesh valid. Clears every selection group and the hole
// list; each corner ends with its own texture coordinate; normals stay as they were. A
// mesh with a ResamplingFault is refused (rtFatal, EC_InvalidBoundary) and left as it
// was, and so is one with a corner naming a texture coordinate it does not hold (rtFatal,
// EC_VertexNotValid) or whose costs find no memory (rtFatal, EC_NoMemory) (decimation.cpp).
void Decimate(TMeshSurface& mesh, TLongProcessStruct& aStruct);
