#pragma once

#include "framework/vector_types.h"

// Gaussian filters over padded grey arrays [row][column] (see BitmapToGrayArrayPadded).
// With h = size div 2 they compute only the band h cells in from every side and leave
// zeros outside it. Taps g(i) = exp(-(i - h)^2 / (2 sigma^2)) / (sigma sqrt(2 pi)) are not
// renormalised; sigma 0 means (size / 2 - 1) * 0.3 + 0.8. size must be odd and positive:
// std::invalid_argument otherwise.

// Separable blur: down the rows first, then along each row.
void GaussianBlur2D(const T2DByteArray& input, T2DSingleArray& output, double sigma, int size);

// Derivative of Gaussian across columns (G1) and across rows (G2), correlations with
// d(i) = -g(i) (i - h) / sigma^2, so brightness rising towards larger indices gives
// negative values. maxAbs is the largest absolute value in either array.
void GaussianGradient2D(const T2DByteArray& input, T2DSingleArray& g1, T2DSingleArray& g2,
                        double& maxAbs, double sigma, int size);

// 8-neighbour Laplacian (1 1 1 / 1 -8 1 / 1 1 1) inside a one-cell frame of zeros.
void LiveWireNeighbourhoodCost(const T2DSingleArray& input, T2DSingleArray& output);
