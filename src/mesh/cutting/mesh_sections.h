#pragma once
// Plane sections of a mesh.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// The cut as consecutive point pairs, at most one pair a triangle in triangle order, in
// mesh coordinates; a side in the plane is its pair, a triangle in the plane gives its
// corners 0 and 1, one touching the plane at a corner nothing.
TV3Array SliceSection(const TMeshSurface& mesh, const TMatrix4d& sliceMatrix);

// The plane is z = 0 of the frame sliceMatrix maps to the world; the mesh is placed by
// theMatrix.

// The cut as polylines in world coordinates, each with the world surface normals at
// its points and closed set for a loop; empty when the plane misses the mesh. The lines
// come in the order of their lowest-numbered triangles, at most 100, each as a walk from
// that triangle finds it: a loop starts where the walk leaves it, an open line at the end
// beyond that exit.
TSliceLines SliceSections(const TMeshSurface& mesh, const TMatrix4d& sliceMatrix);
