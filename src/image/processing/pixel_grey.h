#pragma once

#include <cmath>
#include <cstdint>

// Pixel helpers shared by the bitmap filters. Pixels are 0xAARRGGBB (bytes blue, green,
// red, alpha in memory).

inline uint32_t PixelRed(uint32_t p)
{
  return (p >> 16) & 0xFFu;
}
inline uint32_t PixelGreen(uint32_t p)
{
  return (p >> 8) & 0xFFu;
}
inline uint32_t PixelBlue(uint32_t p)
{
  return p & 0xFFu;
}

// (30 R + 59 G + 11 B) div 100, 0..255.
inline uint8_t PixelGrey(uint32_t p)
{
  return static_cast<uint8_t>((30 * PixelRed(p) + 59 * PixelGreen(p) + 11 * PixelBlue(p)) / 100);
}

// Red, green and blue set to the level; the alpha byte is kept.
inline uint32_t WithGrey(uint32_t p, uint8_t level)
{
  return (p & 0xFF000000u) | (uint32_t{level} << 16) | (uint32_t{level} << 8) | level;
}

// Nearest integer, halves to even.
inline int RoundEven(double v)
{
  return static_cast<int>(std::nearbyint(v));
}

inline uint8_t ClampByte(int v)
{
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}
