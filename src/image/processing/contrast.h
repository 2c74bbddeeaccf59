#pragma once

#include <cstdint>
#include <span>

class Bitmap;
class TProgressGauge;

// Contrast operations on a display bitmap. Each leaves a grey image (red = green = blue)
// with the alpha byte kept, and does nothing for a null bitmap. The adaptive ones work on
// square tiles of Round(width * tilePercent / 100) pixels (at least 1) and step the
// optional progress bar every 10 rows.

// Global histogram equalisation.
void AutoImproveBitmap(Bitmap* bitmap);

// Adaptive histogram equalisation with bilinear blending between tiles; below 100 the clip
// percent limits each tile's histogram (0 flattens it) before equalising (CLAHE).
void AdaptiveHistogramEqualize(Bitmap* bitmap, int32_t tilePercent, double clipPercent,
                               TProgressGauge* progress);

// Cuts every bin above the limit to it and spreads the excess evenly over the bins, in
// rounded steps (halves to even), until a step would be 0 or a pass moves nothing (a limit
// below the mean count leaves excess that no bin can take).
void ClipHistogram(std::span<int32_t> histogram, int32_t limit);

// Stretches the grey levels between the cutOffPercent-quantiles from both ends to 0..255.
void AutoLevelsBitmap(Bitmap* bitmap, int32_t cutOffPercent);

// AutoLevelsBitmap per tile, the stretch limits blended bilinearly between tiles.
void AdaptiveLevelsBitmap(Bitmap* bitmap, int32_t tilePercent, int32_t cutOffPercent,
                          TProgressGauge* progress);

// Fuzzy histogram hyperbolisation. Membership of level g with u = (g - gmin)/(gmax - gmin):
// 0 linear u, 1 sigmoid 1 / (1 + exp(gamma (x0 - u))), 2 Gaussian exp(-(1 - u)^2 / (2 sigma^2)),
// 3 the Gaussian normalised so that gmin maps to 0. The new level is
// 255 (exp(-mu^beta) - 1) / (1/e - 1). An image of one grey level only becomes grey.
void FuzzyHistogramHyperbolize(Bitmap* bitmap, int32_t membershipType, double beta,
                               double sigmoidGamma, double sigmoidX0, double gaussSigma);
