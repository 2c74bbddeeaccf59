#pragma once

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"

class Bitmap;
struct TInterestPt;

// Summed-area table [x][y] of the grey levels (30 R + 59 G + 11 B) div 100.
void IntegralImageOfBitmap(const Bitmap& bitmap, T2DInt64Array& integral);
// Turns values [x][y] into their summed-area table in place.
void IntegrateInPlace(T2DInt64Array& values);
// Sum over the box x..x + dx - 1 by y..y + dy - 1, clipped to the table (0 when wholly
// outside).
int64_t SumBoxIntegral(const T2DInt64Array& integral, int32_t x, int32_t y, int32_t dx, int32_t dy);
// True when |data[sc][x][y]| is at least as large as each of its 26 neighbours; false for a
// cell on the border of any dimension.
bool IsMaximum3x3(const T3DSingleArray& data, int32_t sc, int32_t x, int32_t y);
// Blob points from centre-surround box differences (scales minScale..maxScale; inner box
// sides 3, 5, 7, ..., outer 5, 9, 13, ...), threshold 50.
void ComputeInterestPoints(const T2DInt64Array& integral, std::vector<TInterestPt>& points,
                           int32_t minScale, int32_t maxScale);
// Points from the box approximation of the Hessian determinant (lobes 3, 5, 7, ...),
// threshold 0.01.
void ComputeSURFInterestPoints(const T2DInt64Array& integral, std::vector<TInterestPt>& points,
                               int32_t minScale, int32_t maxScale);
