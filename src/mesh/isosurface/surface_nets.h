#pragma once
// Surface nets of 16-bit volumes, addressed as for the marching-cubes builders (marching_cubes.h).

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;
class TProgressGauge;

// One vertex per cell with 1 to 7 corners at
// or above athreshold + 0.5, moved along the cell's gradient toward the level, and two
// triangles per crossed grid edge joining the four cells around it, wound away from the
// inside. Positions in physical units (cell coordinates times sizes); normals are the
// unnormalised gradients. 0 when built (a side below 2 gives an empty mesh); -1, mesh
// as it was, for an empty array, a bad address table or memory beyond reach. The wait
// cursor shows while it runs.
int32_t ConstructMesh_SurfaceNets(TMeshSurface& mesh, float athreshold,
                                  const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                  const vector3& sizes, TProgressGauge* aGauge);
