#pragma once

#include <vector>

// Windows are designed at 96 pixels per inch and scaled to the screen's resolution.

// a × b / c rounded to the nearest integer, halves away from zero, computed in 64 bits;
// -1 when c is 0 (the classic MulDiv rules).
int MulDivRound(int a, int b, int c);

// The screen's logical pixels per inch, or ScreenPixelsPerInchOverride when it is positive.
int ScreenPixelsPerInch();
// Tests and the DPI-change path set this to simulate a screen resolution; 0 reads the screen.
extern int ScreenPixelsPerInchOverride;

// A length designed at 96 pixels per inch, in pixels of the screen (MulDivRound's rounding).
int ScaledToScreen(int designPixels);

// One drawn size of a scalable image list: the index of its picture and the percentage
// its name ends with.
struct TScaleVariant {
  int index = 0;
  int percent = 100;
};

// Picks the variant to draw a 100 % image list at the screen resolution ppi: the first
// with the target percentage t = round(ppi × 100 / 96) (halves to even), else the first
// with 2t, else the largest when every variant is below t, else the one with the smallest
// percentage above t. Answers -1 when there are no variants, otherwise the position in
// `variants` of the chosen one.
int ChooseScaleVariant(const std::vector<TScaleVariant>& variants, int ppi);
