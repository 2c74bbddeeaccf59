#pragma once

#include <cmath>
#include <cstdint>

#include "platform/canvas_font.h"

class Bitmap;
class TGPGraphics;

// The target of the 2D shapes: a drawing surface whose world coordinates are logical
// units, set up by its owner so that one drawing unit is CanvasUnitScale logical units.
// logicalPerPixel converts device pixels to logical units (the owner's mapping mode);
// it sizes the parts of shapes that keep their pixel size at every zoom. Pictures are
// blended straight into bitmap (the surface graphics draws on), whose pixel (0, 0) is
// logical (0, 0); without a bitmap they are not drawn. Text is written in font, whose
// size counts in logical units as every other length.
struct TShapeCanvas {
  TGPGraphics* graphics = nullptr;
  Bitmap* bitmap = nullptr;
  double logicalPerPixel = 1.0;
  TCanvasFont font;
};

// Logical units per drawing unit of the 2D canvases; 10 at start.
extern int32_t CanvasUnitScale;
// Drawing units per millimetre of the tracing coordinates; 10 at start.
extern int32_t UnitsPerMillimetre;
// Millimetres the magnifying ruler shows beyond its length cut to a multiple of 5; 0 at start.
extern int32_t RulerMagnifyExtra;

// Integer logical coordinate of a drawing-unit value (halves to even).
inline int32_t ShapeL(double v)
{
  return static_cast<int32_t>(std::nearbyint(v * CanvasUnitScale));
}
// Logical coordinate of a drawing-unit value in single precision.
inline float ShapeF(double v)
{
  return static_cast<float>(v * CanvasUnitScale);
}
// An ARGB colour from a colour value 0x00BBGGRR, opaque unless an alpha is given.
inline uint32_t ColorToARGB(uint32_t c, uint8_t alpha = 255)
{
  return (uint32_t(alpha) << 24) | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
