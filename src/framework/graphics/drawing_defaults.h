#pragma once

#include <string>

// Process-wide drawing values with their start-up defaults; the settings code
// replaces some of them when it reads the settings file.

// Screen pixels per millimetre for pens given in millimetres; the settings key
// "ppmm" replaces it, kept between 0.01 and 100.
extern double MonitorPixelsPerMM;
// Scale of pen widths and font sizes drawn into a presentation; 0 until set at start.
extern float PenWidthScale;
// The OpenGL point size last set by the drawing code; the EPS export sizes points by it.
extern float CurrentPointSize;

// Defaults of the EPS export of OpenGL views.
extern float EPSLineWidth;
extern std::string EPSFontName;
extern int EPSFontScale;
extern bool EPSSkipFont;  // when true the export writes no font selection
