#pragma once

#include <cstdint>

#include "framework/vector_types.h"

class Bitmap;

// Correlates input [row][column] with an n x n Gabor kernel of wavelength lambda,
// orientation theta, phase psi, width sigma (0: the rule (n / 2 - 1) 0.3 + 0.8) and
// aspect gamma. The kernel is shifted to a sum within 1e-4 of zero and divided by
// lambda squared. Cells closer than n div 2 to an edge are 0.
void GaborFilter2D(const T2DSingleArray& input, T2DSingleArray& output, double lambda, double theta,
                   double psi, double sigma, double gamma, int32_t n);

// Replaces the bitmap by its phase-congruency edge strength (4 scales x 6 orientations of
// quadrature Gabor pairs, combined into the maximum moment), written as grey M * 255 with
// alpha kept. Orientations are processed one at a time, so 8 response arrays are held at
// once. Nothing for an empty bitmap.
void PhaseCongruencyBitmap(Bitmap* bitmap);
