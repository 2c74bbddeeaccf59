#pragma once
// Setting the current drawing colour of all OpenGL primitives
// (DrawPass.CurrentColor). Callers set it right before drawing.

#include <cstdint>

#include "framework/graphics/colour_conversions.h"
#include "framework/vector_types.h"
#include "render/draw_pass.h"

// Stores the values unchanged (no clamping).
void SetCurrentColor4f(float r, float g, float b, float a);
// Each byte times 1/255.
void SetCurrentColor4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Red in bits 24-31, green 16-23, blue 8-15, alpha 0-7.
void SetCurrentColorRGBA32(uint32_t c);
// A colour value with red in the low byte, then green and blue; alpha 1.
void SetCurrentColorTColor(TColor c);
