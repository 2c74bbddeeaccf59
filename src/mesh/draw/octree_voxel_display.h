#pragma once
// The voxel cover of a mesh's surface: an octree over its bounding cube, every cube a
// triangle touches subdivided down to OctreeMaxDepth.

#include <memory>

#include "mesh/spatial/octree.h"

class TMeshSurface;

// Sets OctreeMaxDepth to 5 and voxelizes every triangle, in mesh coordinates, into a root
// cube whose side is 1.01 times the longest extent of boundingCoords, centred half that
// extent above their minimum on every axis.
std::unique_ptr<TOctree> VoxelizeMeshOctree(const TMeshSurface& mesh);
