#pragma once
// Marching cubes on a plain signed grid.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// Marching cubes on a plain signed grid (x fastest, then y, then z), optionally run-length
// encoded (30001..32767: a run of value - 30000 voxels without data); -32768 is no data
// and removes every cube touching it. Triangles face the side above athreshold + 0.01;
// no normals. Ends with the connectivity and non-manifold vertices split. -1, mesh
// untouched, for an empty grid, a side below 2, a grid larger than 32 bits count or
// shorter than its sides. Running out of memory raises std::bad_alloc with the mesh
// untouched, so that the caller can tell it from a grid without surface.
int32_t ConstructMesh_TopologicalMC_RawVol(TMeshSurface& mesh, int32_t xnum, int32_t ynum,
                                           int32_t znum, const T1DSmallIntVector& theVoxels16,
                                           float athreshold, bool isRLE, TProgressGauge* aGauge);
