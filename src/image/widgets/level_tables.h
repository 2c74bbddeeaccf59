#pragma once
// Grey-level lookup tables of the levels and brightness-contrast-gamma dialogs, and how
// the levels dialog's gamma arrow maps to a gamma. Plain code, testable without a display.

#include <array>
#include <cstdint>

class Bitmap;

using TLevelTable = std::array<uint8_t, 256>;

// Levels: i <= black gives 0, i >= white 255, between a linear ramp rounded (halves to
// even) and, for gamma != 1, raised to gamma. Requires black < white.
TLevelTable LevelsTable(int32_t black, int32_t white, double gamma);

// Brightness b, contrast slope s about the pivot m, then gamma:
// v = round((i - m) * s + m + b) clamped to 0..255, entry round((v / 255)^gamma * 255).
TLevelTable BrightnessContrastTable(int32_t pivot, int32_t brightness, double slope, double gamma);

// The smallest grey level (30 R + 59 G + 11 B) div 100 whose cumulative pixel count
// reaches half the pixel count; 0 for an empty bitmap.
int32_t MedianGrey(const Bitmap& bitmap);

// Replaces each pixel's red, green and blue bytes through the table; alpha stays.
// Nothing for a null bitmap.
void ApplyLevelTable(Bitmap* bitmap, const TLevelTable& table);

// Gamma of the levels dialog's gamma arrow at position p between black b and white w:
// the middle gives 1, the white arrow 10, the black arrow 0.1. p is clamped to b..w;
// b == w gives `current` back.
double GammaFromArrow(int32_t p, int32_t b, int32_t w, double current);
// The arrow position of a gamma (the inverse of GammaFromArrow, rounded).
int32_t GammaArrowPosition(double gamma, int32_t b, int32_t w);

// Gamma of the brightness dialog's gamma track bar at position g (-90..90):
// g / 100 + 1 below 0, g / 10 + 1 from 0 (0.1..10).
double GammaFromTrackBar(int32_t g);
