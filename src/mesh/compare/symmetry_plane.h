#pragma once
// The plane of mirror symmetry between a mesh and its mirrored copy.

#include <cstdint>

#include "framework/return_struct.h"
#include "mesh/mesh_types.h"

class TMeshSurface;

// The plane of mirror symmetry between this mesh and sourceMesh, a mirrored copy with
// the same vertices in the same order: fitted to the midpoints of the first 100 vertex
// pairs (world), through the mean of the two clip-box centres. rtFatal with a title and
// a subtitle for no other mesh, other vertex counts or fewer than 4 vertices
// (compare/symmetry_plane.cpp).
TReturnStruct SymmetryPlane(const TMeshSurface& mesh, const TMeshSurface* sourceMesh,
                            vectord4& planeEquation, vectord3& origin);
