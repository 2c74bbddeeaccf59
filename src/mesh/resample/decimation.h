#pragma once
// Decimation by cheapest-of-drawn edge collapses.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
struct TLongProcessStruct;

// Removes int1 percent of the vertices (target rounded half to even, at least 4) by
// collapses, each the cheapest of 20 drawn collapsible edges (the generator seeded 2, so
// runs repeat); bool1 keeps border vertices, bool2 refuses collapses turning a triangle
// by about 20 degrees. Ends short when no collapsible edge is drawn, or on Stop with the
// mesh valid. Clears every selection group and the hole list; each corner ends with its
// own texture coordinate; normals stay as they were. A mesh with a ResamplingFault is
// refused (rtFatal, EC_InvalidBoundary) and left as it was (decimation.cpp).
void Decimate(TMeshSurface& mesh, TLongProcessStruct& aStruct);
