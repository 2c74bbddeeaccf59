#pragma once

#include <cstdint>
#include <string>

#include "framework/text/format_settings.h"
#include "framework/vector_types.h"

// Texts and geometry of the measuring tools of the 2D display. Lengths are in data
// units (tenths of a millimetre) unless named otherwise; texts use the number format
// passed in (the user's regional format in the windows).

// The user's regional number format, in which the tools' read-outs and the dialogs'
// numbers are written and read: the program's one user format, ValueFormatSettings.
const TFormatSettings& UserFormat();

// Data units per millimetre of the 2D display (10).
inline constexpr double DataUnitsPerMM = 10.0;

// The ruler's label: "52.30 mm"; with magnify the nominal length (the length cut to a
// multiple of 5 mm plus offsetMM) and the excess over it are appended, " (/50.0 = 4.6%)",
// unless the nominal length is not positive.
std::string RulerLabel(double length, bool magnify, double offsetMM, const TFormatSettings& fs);
// "dx: %.3f dy: %.3f dist: %.3f (mm)" of a displacement (also the Translate read-out).
std::string DistanceReadout(double dx, double dy, const TFormatSettings& fs);
// Anchor of a label beside the line from a (start) to b (mouse): side 1 beyond the end,
// 2 before the end, 3 after the start, 4 beyond the start; offset30 is 30 design pixels
// in data units (x and y). Rounded to integers (halves to even).
TFloatPoint LabelAnchor(TFloatPoint a, TFloatPoint b, TFloatPoint offset30, int32_t side);
// The next label side after a right click: 1, 2, 3, 4, then 1 again.
int32_t NextRulerSide(int32_t side);

// The angle in degrees, 0..180, between the lines a1-a2 and b1-b2.
double ProtractorAngle(TFloatPoint a1, TFloatPoint a2, TFloatPoint b1, TFloatPoint b2);
// "90.0° (90.0°)": the angle and its supplement.
std::string ProtractorLabel(double degrees, const TFormatSettings& fs);
// " angle: 90.0° supplemental: 90.0°".
std::string ProtractorReadout(double degrees, const TFormatSettings& fs);
// The Rotate tool's read-out: " angle: 12.5°" (at most two decimals).
std::string RotateReadout(double radians, const TFormatSettings& fs);
// A position read-out " x: 1.5 y: -2" (millimetres, at most two decimals).
std::string PositionReadout(double x, double y, const TFormatSettings& fs);
// The mouse position in the status bar: " x: 1.5  y: -2.0" (millimetres, one decimal).
std::string CursorReadout(double x, double y, const TFormatSettings& fs);

// The life size proposed for a measured length (millimetres): the length cut to a
// multiple of 5 plus the calibration offset, rounded (halves to even).
int32_t ProposedLifeSize(double measuredMM, double offsetMM);
// The magnification in percent of a measured over a life-size length, "0.##"; empty
// when the life size is 0.
std::string MagnificationText(double measuredMM, double lifeSizeMM, const TFormatSettings& fs);
