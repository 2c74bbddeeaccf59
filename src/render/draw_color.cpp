/*
 * Converts colours from several layouts to four floats and stores them in DrawPass.CurrentColor.
 */
#include "render/draw_color.h"

namespace {

// Just under 1/255, yet 255 still rounds to exactly 1.0f.
constexpr double kByteScale = 0.0039215686;

float ByteToUnit(uint32_t b)
{
  // The mask lets callers pass a shifted word without isolating the byte.
  return static_cast<float>((b & 0xFF) * kByteScale);
}

}  // namespace

void SetCurrentColor4f(float r, float g, float b, float a)
{
  DrawPass.CurrentColor = {r, g, b, a};
}

void SetCurrentColor4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
  DrawPass.CurrentColor = {ByteToUnit(r), ByteToUnit(g), ByteToUnit(b), ByteToUnit(a)};
}

void SetCurrentColorRGBA32(uint32_t c)
{
  DrawPass.CurrentColor = {ByteToUnit(c >> 24), ByteToUnit(c >> 16), ByteToUnit(c >> 8),
                           ByteToUnit(c)};
}

void SetCurrentColorTColor(TColor c)
{
  const auto u = static_cast<uint32_t>(c);
  DrawPass.CurrentColor = {ByteToUnit(u), ByteToUnit(u >> 8), ByteToUnit(u >> 16), 1.0f};
}
