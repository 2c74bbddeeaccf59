#pragma once
// Helpers of the operations that cut a mesh along a band of marked triangles: the seam
// width in the mesh's own coordinates and the closing of the band's enclosed gaps.

#include <cstdint>

class TMeshSurface;

// The world length width, measured along the world x axis from the origin, in the mesh's
// own coordinates (through the inverse of its matrix).
double LocalSeamWidth(const TMeshSurface& mesh, double width);
// Marks with mark, pass after pass until a pass marks nothing, every unmarked triangle
// whose three neighbours all carry it; marks made during a pass count for the rest of it.
// A triangle on an open edge is never enclosed.
void CloseEnclosedBandGaps(TMeshSurface& mesh, uint8_t mark);
