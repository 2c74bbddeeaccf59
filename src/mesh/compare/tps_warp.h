#pragma once
// The thin-plate-spline warp of a mesh from its unwarped shape.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Keeps the unwarped positions, from which every warp starts (compare/tps_warp.cpp).
void WarpPrepare(TMeshSurface& mesh);

// With WarpingEnabled: every vertex moves amount of the way from its unwarped position
// to its image under the spline (in world coordinates); bounds, clip box and normals
// follow. Not an undo step.
void WarpTPS(TMeshSurface& mesh, const T2DRealArray& Xinit, const T2DRealArray& Wmatrix,
             double amount);
