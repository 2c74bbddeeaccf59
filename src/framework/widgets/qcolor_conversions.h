#pragma once

#include <QColor>
#include <cstdint>

#include "framework/graphics/colour_conversions.h"
#include "framework/graphics/gdiplus_enums.h"
#include "framework/shared_records.h"

// A record's colour as the widgets show it, and back.
inline QColor ToQColor(const tagRGBTRIPLE& colour)
{
  return QColor(colour.rgbtRed, colour.rgbtGreen, colour.rgbtBlue);
}

// A colour value (red in the low byte, blue in the third) as the widgets show it.
inline QColor ToQColor(TColor colour)
{
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline tagRGBTRIPLE ToRgbTriple(const QColor& colour)
{
  tagRGBTRIPLE rgb;
  rgb.rgbtRed = uint8_t(colour.red());
  rgb.rgbtGreen = uint8_t(colour.green());
  rgb.rgbtBlue = uint8_t(colour.blue());
  return rgb;
}

// A drawing style's dashes as a widget's pen draws them (a custom pattern as solid).
inline Qt::PenStyle ToQPenStyle(DashStyle dash)
{
  switch (dash) {
    case DashStyleDash: return Qt::DashLine;
    case DashStyleDot: return Qt::DotLine;
    case DashStyleDashDot: return Qt::DashDotLine;
    case DashStyleDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}
