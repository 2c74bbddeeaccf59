#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"

// Small pictures and checks shared by the image-processing tests.

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
  return (a << 24) | (r << 16) | (g << 8) | b;
}
inline uint32_t Grey(uint32_t level, uint32_t alpha = 255)
{
  return Argb(alpha, level, level, level);
}
inline uint32_t Alpha(uint32_t p)
{
  return p >> 24;
}
inline uint32_t Level(uint32_t p)
{
  return p & 0xFFu;
}  // blue, the level of a grey pixel
inline bool IsGrey(uint32_t p)
{
  return ((p >> 16) & 0xFFu) == Level(p) && ((p >> 8) & 0xFFu) == Level(p);
}

// A grey picture from rows of levels, top row first.
inline Bitmap GreyBitmap(const std::vector<std::vector<int>>& rows, uint32_t alpha = 255)
{
  Bitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, Grey(rows[y][x], alpha));
  return b;
}

// A colourful picture with an alpha byte that varies from pixel to pixel.
inline Bitmap ColourBitmap(int w, int h)
{
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 Argb((x * 37 + y * 11) % 256, (x * 29) % 256, (y * 53) % 256, (x * y * 7) % 256));
  return b;
}

inline std::string ProcessingData(const std::string& name)
{
  return MORVANE_TEST_DATA "/image/processing/" + name;
}
