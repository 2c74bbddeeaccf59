#pragma once

#include <QColor>
#include <cstdint>

#include "framework/shared_records.h"

// A record's colour as the widgets show it, and back.
inline QColor ToQColor(const tagRGBTRIPLE& colour)
{
  return QColor(colour.rgbtRed, colour.rgbtGreen, colour.rgbtBlue);
}

inline tagRGBTRIPLE ToRgbTriple(const QColor& colour)
{
  tagRGBTRIPLE rgb;
  rgb.rgbtRed = uint8_t(colour.red());
  rgb.rgbtGreen = uint8_t(colour.green());
  rgb.rgbtBlue = uint8_t(colour.blue());
  return rgb;
}
