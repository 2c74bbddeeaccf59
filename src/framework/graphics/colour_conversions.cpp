/*
 * Moves colours between packed integers, byte triples and float vectors, with ByteAt cutting out
 * single channels by shift and mask. A round trip through a triple keeps only bits 0-23. The grey
 * conversion works in integers, so its rounding is exact.
 */
#include "framework/graphics/colour_conversions.h"

namespace {

uint8_t ByteAt(TColor color, int shift)
{
  return static_cast<uint8_t>((color >> shift) & 0xFFu);
}

}  // namespace

tagRGBTRIPLE ColorToRGBTriple(TColor color)
{
  return {ByteAt(color, 16), ByteAt(color, 8), ByteAt(color, 0)};
}

TColor RGBTripleToColor(const tagRGBTRIPLE& triple)
{
  return MakeColorRGB(triple.rgbtRed, triple.rgbtGreen, triple.rgbtBlue);
}

TColor RGBTripleToGray(const tagRGBTRIPLE& triple)
{
  const int sum = 30 * triple.rgbtRed + 59 * triple.rgbtGreen + 11 * triple.rgbtBlue;
  int grey = sum / 100;
  const int rest = sum % 100;
  // Red 5 alone gives sum 150, so grey 1 with rest 50 is odd and becomes 2; red 15 gives 450 and
  // stays at 4.
  if (rest > 50 || (rest == 50 && grey % 2 == 1)) ++grey;
  // 65793 is 1 + 256 + 65536, which copies grey into the three low bytes; grey is at most 25500 /
  // 100 = 255, so no byte carries into the next.
  return static_cast<TColor>(grey) * 65793u;
}

TColor MakeColorRGB(uint8_t red, uint8_t green, uint8_t blue)
{
  return red + green * 256u + blue * 65536u;
}

TByteTriple ColorToByteTriple(TColor color)
{
  return {ByteAt(color, 16), ByteAt(color, 8), ByteAt(color, 0)};
}

TByteTriple MakeByteTriple(uint8_t b0, uint8_t b1, uint8_t b2)
{
  return {b0, b1, b2};
}

uint32_t SwapRedBlue(uint32_t value)
{
  return ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}

vector4 ColorToVector4(TColor color)
{
  return {ByteAt(color, 0) / 255.0f, ByteAt(color, 8) / 255.0f, ByteAt(color, 16) / 255.0f, 1.0f};
}
