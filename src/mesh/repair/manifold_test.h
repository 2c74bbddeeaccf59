#pragma once
// The manifold test: edges of three or more half-edges and vertices of more than one fan.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// Bit 1: a non-manifold edge; bit 2: a non-manifold vertex; -1 without memory (mesh unchanged).
// info counts every defect; fixIt deletes the triangles of the third and later half-edges of each
// edge and gives their number in numTrisDeleted. helperAr is the sorted helper array of the
// current half-edges, or empty.
int32_t TestManifold(TMeshSurface& mesh, int32_t& numTrisEdges, int32_t& numTrisVert, bool info,
                     bool fixIt, TProgressGauge* aGauge, const TMeshHelperArray& helperAr,
                     int32_t* numTrisDeleted = nullptr);
int32_t TestManifold(TMeshSurface& mesh, TProgressGauge* aGauge, const TMeshHelperArray& helperAr);

// Rebuilds the twins without, and deletes, the triangles of the third and later half-edges
// of each edge; returns their number, -1 without memory. When it deletes, every
// selection group is cleared.
int32_t ConsolidateRepair(TMeshSurface& mesh);
