#pragma once
// Isosurfaces of 16-bit volumes. Voxel (x, y, z) is theVoxels16[AddrLUT[0][x] + AddrLUT[1][y] +
// AddrLUT[2][z]] and sits at (x, y, z): positions come out in voxel index units for the caller's
// matrix to place. The marching-cubes builders take the voxels above athreshold + 0.1 as inside,
// share one vertex per crossed grid edge, face every triangle and vertex normal away from the
// inside and split ambiguous faces by MCSplitsHighVoxels. Result 0 when built (also empty), -1
// with the mesh and threshold as they were for an empty array, a side below 2, an address table
// without three rows or with an address outside the array, or counts or memory beyond reach.

#include <cstdint>

#include "framework/vector_types.h"

class TMeshSurface;
class TProgressGauge;

int32_t ConstructMesh_TopologicalMC(TMeshSurface& mesh, float athreshold,
                                    const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                    TProgressGauge* aGauge);

// The outermost voxel layer counts as 0 (the stored values still give the normals), so
// every surface is closed by caps at the grid border.
int32_t ConstructMesh_TopologicalMC_Cap(TMeshSurface& mesh, float athreshold,
                                        const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                        TProgressGauge* aGauge);

// Vertices found on the tricubic field from the edge midpoints and a re-split table,
// so no sliver triangles where the surface passes near a voxel.
int32_t ConstructMesh_TopologicalMCNoSkinny(TMeshSurface& mesh, float athreshold,
                                            const T3D16bitArray& theVoxels16,
                                            const TAddrLUT& AddrLUT, TProgressGauge* aGauge);
int32_t ConstructMesh_TopologicalMCNoSkinny_Cap(TMeshSurface& mesh, float athreshold,
                                                const T3D16bitArray& theVoxels16,
                                                const TAddrLUT& AddrLUT, TProgressGauge* aGauge);

// The sliver-free builder on rows voxelData[x][y][z] (the offset surface of hollowing).
// -1, mesh untouched, for rows of unequal length or a side of fewer than 2 samples; 0
// with an empty mesh when the threshold crosses no voxel.
int32_t ConstructMesh_TopologicalMCNoSkinny_Stream(TMeshSurface& mesh, float athreshold,
                                                   const T3D16bitData& voxelData,
                                                   TProgressGauge* aGauge);
