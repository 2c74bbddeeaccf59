#pragma once
// Straightening the border of the selection; it runs as the smoothing operations of
// laplacian_smoothing.h do.

#include <cstdint>

class TMeshSurface;
struct TLongProcessStruct;

// Straightens the border of ActiveSelection (open edges of selected triangles count):
// int1 passes move each border vertex by single1 / 2 towards the middle of its two
// border neighbours projected into its tangent plane, relax int2 rings of vertices
// around the border by single1 towards their one-ring's mean, and put every moved
// vertex back on the nearest triangle around it whose plane it projects inside.
// EC_NoMeshData for fewer than two selected triangles.
void SmoothBoundary(TMeshSurface& mesh, TLongProcessStruct& aStruct);
