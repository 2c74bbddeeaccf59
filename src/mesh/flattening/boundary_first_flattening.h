#pragma once
// Boundary first flattening of a disk into the plane.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
struct TLongProcessStruct;

// Boundary first flattening of a disk (one boundary loop, no edge of three triangles,
// Euler characteristic 1) into the world plane z = 0, centred on the world origin, with
// the area kept and world normals (0, 0, 1); the matrix stays, so that restoring the
// coordinates and normals undoes it. int1 picks the preconditioner of the three
// conjugate-gradient solves (0 symmetric Gauss-Seidel, else incomplete Cholesky);
// console lines give their times and iterations. On failure rtFatal with
// EC_InvalidBoundary, EC_ZeroAreaTri or ECW_UserCancelled (stopped, out of memory),
// and the mesh is as it was.
void BFF_1_Flatten(TMeshSurface& mesh, TLongProcessStruct& aStruct);
