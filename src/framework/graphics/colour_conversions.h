#pragma once

#include <cstdint>

#include "framework/shared_records.h"
#include "framework/vector_types.h"

// A colour value with red in bits 0-7, green in 8-15 and blue in 16-23. (ARGB colours
// of the 2D drawing layer are plain uint32_t with blue in the low byte.)
using TColor = uint32_t;

// rgbtBlue from bits 16-23, rgbtGreen from 8-15, rgbtRed from 0-7.
tagRGBTRIPLE ColorToRGBTriple(TColor color);
TColor RGBTripleToColor(const tagRGBTRIPLE& triple);
// Grey of luminance round((30 red + 59 green + 11 blue) / 100), halves to even,
// in all three channels.
TColor RGBTripleToGray(const tagRGBTRIPLE& triple);
TColor MakeColorRGB(uint8_t red, uint8_t green, uint8_t blue);
// byte 0 = blue, byte 1 = green, byte 2 = red.
TByteTriple ColorToByteTriple(TColor color);
TByteTriple MakeByteTriple(uint8_t b0, uint8_t b1, uint8_t b2);
// Exchanges bits 0-7 with bits 16-23, keeps 8-15 and clears 24-31.
uint32_t SwapRedBlue(uint32_t value);
// (red, green, blue) / 255 with alpha 1.
vector4 ColorToVector4(TColor color);
