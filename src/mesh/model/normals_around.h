#pragma once
// Renewing only the vertex normals that added triangles change.

#include <cstdint>

class TMeshSurface;

// After triangles were appended to the mesh (those from firstTriangle on) without any
// vertex moving: the normals of their corners become what a whole recompute
// (CalculateVertexNormalsFromFaces(true)) gives them, bit for bit (each corner's fan summed
// in triangle order), and every other normal is kept. When a corner's fan cannot be walked
// round closed, or does not hold each added triangle at that corner, the whole mesh is
// recomputed instead.
void RenewNormalsAroundAddedTriangles(TMeshSurface& mesh, int32_t firstTriangle);
// The same renewal without the fallback: false, and no normal changed, where
// RenewNormalsAroundAddedTriangles would recompute the whole mesh.
bool RenewNormalsOfAddedCorners(TMeshSurface& mesh, int32_t firstTriangle);
