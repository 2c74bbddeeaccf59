#pragma once
// The signed distance field of a mesh.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class TProgressGauge;

// The signed distance field of the mesh's own coordinates (positive inside) on a grid
// around boundingCoords, which must be current: the longest side spans divFactor - 3
// voxels (divFactor > 3), margin adds room on every side. Exact distances in a narrow
// band, signs from the pseudo-normal of the nearest feature, the outside flooded from a
// corner, nearest surface points carried by sweeps elsewhere. aVoxelmap, aVoxelSize and gridOrigin
// (centre of voxel [0][0][0]) are replaced; tri holds the nearest triangle in the band, 0
// elsewhere. False, the outputs emptied, when the mesh has no triangles, its box no extent or
// divFactor is 3 or less, or the run was stopped (solid/sdf_field.cpp).
bool CreateSignedDistanceField(const TMeshSurface& mesh, TStaticVoxels& aVoxelmap,
                               double& aVoxelSize, vectord3& gridOrigin, int32_t divFactor,
                               double margin, TProgressGauge* aGauge);

// The mesh's own map theVoxelmap at the collision resolution, for the drop simulation.
bool CreateStaticVoxelmap(TMeshSurface& mesh);
