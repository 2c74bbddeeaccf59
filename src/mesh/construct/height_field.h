#pragma once
// A relief mesh from a picture.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
class Bitmap;

// A relief: one vertex per pixel at (column * xPixSize, row * yPixSize, grey * s), s
// lifting white to half the longer side, two triangles per square of pixels facing +z,
// the twins written from the grid. -1, mesh untouched, for a picture without extent or
// a pixel size 0 (or not finite), or more half-edges than 32 bits hold.
int32_t CreateFromBitmap(TMeshSurface& mesh, const Bitmap& aBit, double xPixSize, double yPixSize);
