#pragma once
// Fairing of the surface; it runs as the smoothing operations of laplacian_smoothing.h do.

#include <cstdint>

class TMeshSurface;
struct TLongProcessStruct;

// Fairing: int1 passes of uniform Laplacian steps of single1 (each vertex sees the
// neighbours already moved in the pass), each vertex then put back on the closest point
// of the triangles around it of the surface as it was before the call. bool1 keeps
// vertices on open edges, bool2 moves only vertices all of whose triangles are in
// ActiveSelection when it holds any; EC_NoMeshData when no vertex may move.
void FairMeshSelection(TMeshSurface& mesh, TLongProcessStruct& aStruct);
