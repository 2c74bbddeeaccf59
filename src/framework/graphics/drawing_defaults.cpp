/*
 * Defines the shared drawing values as plain mutable globals, without any locking.
 */
#include "framework/graphics/drawing_defaults.h"

double MonitorPixelsPerMM = 2.8346;
float PenWidthScale = 0.0f;
float CurrentPointSize = 1.0f;

float EPSLineWidth = 1.0f;
std::string EPSFontName = "Helvetica";
int EPSFontScale = 40;
bool EPSSkipFont = false;
