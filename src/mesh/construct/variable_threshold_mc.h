#pragma once
// Marching cubes with a level blended from local thresholds.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// Marching cubes with a level per grid point blended from localThresholds by inverse
// squared distance (a point on a grid point decides it alone). Triangles and normals
// face the side above the level. -1, mesh untouched, without points or voxels, for a
// side below 2, a bad address table or counts or memory beyond reach.
int32_t ConstructMesh_MCVariableThreshold(TMeshSurface& mesh,
                                          const TIsoThresholdPtArray& localThresholds,
                                          const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                          TProgressGauge* aGauge);
