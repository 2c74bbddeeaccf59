#pragma once
// Rows of landmark configurations: column 0 holds ln(centroid size) (0 when not set),
// column 1 + p * dims + d coordinate d of point p. The helpers change only the row they
// name and never resize the table; rows must be in the table and configurations must
// not have all points coincident (the callers build them so).

#include <cstdint>

#include "framework/vector_types.h"

// Row desti := the column-wise mean of the rows listed (desti may be among them).
void ComputeAverage(T2DRealArray& pointsArray, const T1DIntegerArray& groupsIdxVec, int32_t desti);
// Column 0 of row si := ln(centroid size of its configuration).
void ComputeSize(T2DRealArray& pointsArray, int32_t pcaDims, int32_t si);
// Centres row si and scales it to unit centroid size; column 0 receives ln(centroid
// size) only when it is 0.
void CenterAndScale(T2DRealArray& pointsArray, int32_t pcaDims, int32_t si);
// Row si := its ordinary Procrustes fit onto row ti: centred, unit size and rotated
// onto ti by the best proper rotation (only centred when either size is 0). Row ti and
// column 0 of both rows stay as they are.
void LeastSquaresRotation(T2DRealArray& pointsArray, int32_t pcaDims, int32_t si, int32_t ti);
