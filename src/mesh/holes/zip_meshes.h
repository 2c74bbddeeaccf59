#pragma once
// Sewing a copy of another mesh to this one along their open borders, without new vertices.

#include <cstdint>

class TMeshSurface;

// Appends a copy of aMesh (its triangles group 4, this mesh's group 1) and sews the two
// open borders together where they run closer than dThreshold, without new vertices,
// new triangles in group 0: one stretch from the first mutually nearest border pair that
// takes a triangle, at most 4001 steps, the rung kept short.
bool ZipSimpleMeshes(TMeshSurface& mesh, const TMeshSurface& aMesh, float dThreshold);

// The same, but first the copy's triangles under this mesh's border band go and the
// overlapping corners move halfway onto the copy; then every stretch that can start is
// sewn both ways, by the best-shaped triangle that covers no other border vertex.
bool ZipMeshes(TMeshSurface& mesh, const TMeshSurface& aMesh, float dThreshold);
