#pragma once
// Smoothing of the vertex normals.

#include <cstdint>

class TMeshSurface;

// iterNum passes: each normal becomes the normalised mean of itself and its one-ring's
// normals (one that sums to zero stays as it was). Positions stay.
void SmoothNormals(TMeshSurface& mesh, int32_t iterNum);
