#pragma once
// The levels with which the volume-open window shows a slice: a histogram of the slice's
// values between histoLow and histoHigh in 256 bins, and black-point, white-point and
// gamma arrows at positions 0..255 along it. They change only the previews, never the
// voxels.

#include <array>
#include <cstdint>
#include <vector>

struct TPreviewLevels {
  int32_t histoLow = 0, histoHigh = 255;
  int32_t blackArrow = 0, whiteArrow = 255, gammaArrow = 127;
  double gammaValue = 1;
};

// The sample value an arrow position stands for, and back. A histogram range of zero
// width maps every position to its one value, and that value (or below) to 0, above to 255.
int32_t ArrowValue(const TPreviewLevels& l, int32_t position);
int32_t ValuePosition(const TPreviewLevels& l, int32_t value);
// Gamma 0.1 at the black arrow, 1 in the middle, 10 at the white arrow.
double GammaOfPosition(int32_t black, int32_t white, int32_t x);
// Puts the gamma arrow where gammaValue lies between the black and white arrows.
void SetGammaArrow(TPreviewLevels& l);

// Counts of values from low to high in 256 bins (bin = rounded (value - low) * 255 /
// (high - low)); values outside are not counted; with low = high the value low fills bin 0.
std::array<int32_t, 256> Histogram(const std::vector<int32_t>& values, int32_t low, int32_t high);
// The range of the occupied bins of the whole range 0..maxValue, as the automatic zoom
// and levels take it: a low end of 0 becomes 1.
void OccupiedRange(const std::vector<int32_t>& values, int32_t maxValue, int32_t& low, int32_t& high);

// The grey 0..255 of a value shown through the window low..high with gamma.
uint8_t ShownGrey(int32_t value, int32_t low, int32_t high, double gamma);
