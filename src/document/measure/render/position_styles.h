#pragma once

#include <array>
#include <cstdint>

#include "framework/graphics/colour_conversions.h"
#include "framework/graphics/gdiplus_enums.h"

// Drawing style of a dataset by its position in the patient (settings "Position Style "
// 0..9, section "Radiograph"): colour, dash style and pen width.
struct TPositionStyle {
  TColor color = 0;
  DashStyle dashStyle = DashStyleSolid;
  int32_t width = 0;
};

// Built-in values until the settings reader replaces them: colours $000000, $FF0000,
// $0000FF, $61AEFD, $00FFFF, $B67B2C, $DFD0A4, $1C19D7, $FF00FF, $000000; solid but the
// last, which is dotted; width 0.
extern std::array<TPositionStyle, 10> PositionStyles;

// Restores the built-in values.
void ResetPositionStyles();
