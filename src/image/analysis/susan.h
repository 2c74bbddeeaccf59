#pragma once

#include <cstdint>

#include "framework/vector_types.h"

class Bitmap;

// SUSAN response of cells at least 5 from every edge of a [row][column] grid of values
// (0 elsewhere): (60 - n) / 60 when the similarity sum n over the 80 cells of a radius-5
// disc is below 60, negated when the clearly different neighbours are on the whole
// brighter. Similarity exp(-d^6), d = difference / t; t of 0 counts only equal neighbours.
template <typename Grid>
void SusanResponse(const Grid& values, double t, T2DSingleArray& response);

// Slice variant: t = (winMax - winMin) * 0.05; features move towards winMax by their
// response, everything else is halved (values rounded, clamped to 0..255).
void SusanFilter2D(T2DWordArray& slice, int32_t margin, int32_t winMin, int32_t winMax);

// Image variant on the display bitmap: t = 0.04 on grey 0..1; each pixel's green byte q
// becomes q^0.8 where the response is positive, q^1.2 elsewhere, in red, green and blue
// (alpha kept).
void SusanExperimentalBitmap(Bitmap* bitmap);
