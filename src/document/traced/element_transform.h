#pragma once
// Moving the points of tracing elements by a 4x4 matrix.

#include "document/elements/element_types.h"
#include "framework/vector_types.h"

// Every valid point of the list, and every valid vertex in use of each curve in it,
// becomes (x, y, z, 1) times M divided by w when w is neither 1 nor 0, computed and
// stored in Single precision. Null entries and other element kinds are skipped.
void TransformElementPoints(const TElementList& list, const TMatrix4d& M);
