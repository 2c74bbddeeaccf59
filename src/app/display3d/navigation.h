#pragma once
// The 3D mouse's response curve, without a display.

#include <cstdint>

#include "framework/vector_types.h"

struct TMultiaxisReport;

// The six raw values of a report as the view takes them: each v / 350, then
// sign(v) |v|^e with e 1.0, 2.0 or 2.5 for the speed setting 0, 1 or 2.
void ShapeMultiaxisReport(const TMultiaxisReport& report, int32_t speed, vector3& transV,
                          vector3& rotV);
