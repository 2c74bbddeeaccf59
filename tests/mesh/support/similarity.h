#pragma once
// A similarity transform for the tests of the spatial queries: distances in its frame
// are SimilarityScale times those in mesh coordinates.

#include "framework/vector_types.h"

constexpr double SimilarityScale = 2.0;
// Rotation by 30 degrees about z, scale 2, translation (5, -3, 7); a point is a row
// vector multiplied by the matrix.
TMatrix4d SimilarityMatrix();
