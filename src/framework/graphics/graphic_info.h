#pragma once

#include <cstdint>

#include "framework/graphics/gdiplus_enums.h"

// The pen and brush of one drawn graphic (tracing drawings, shapes, markers).
// Colours are ARGB: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
struct TGraphicInfo {
  uint32_t penColor = 0;
  float penWidth = 0.0f;
  // 0 millimetres, 1 pixels. Presentation drawing takes any non-zero value as pixels;
  // the 3D styled line takes only 1 as pixels and anything else as scene units.
  int32_t penUnits = 0;
  float unitConversionFactor = 0.0f;  // meaning given by the template drawings
  int32_t penType = 0;  // meaning given by the template drawings
  DashStyle penDashStyle = DashStyleSolid;
  float penDashFactor = 0.0f;  // scale of the dash pattern
  uint16_t penDashPattern = 0;  // 16-bit on/off pattern of DashStyleCustom
  uint32_t brushColor = 0;  // fill colour
  uint32_t brushBackColor = 0;  // hatch background colour
  BrushType brushType = BrushTypeSolidColor;
  HatchStyle hatchStyle = HatchStyleHorizontal;
  bool isFilled = false;
  bool isFlat = false;  // flat rather than solid point markers
};
