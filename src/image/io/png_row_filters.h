#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The PNG row filters' predictor of a byte from its left (a), upper (b) and upper-left (c)
// neighbours, 0 outside the image; filter types 0 (none) to 4 (Paeth).
inline uint8_t PngPredictor(uint8_t filter, int a, int b, int c)
{
  switch (filter) {
    case 1: return static_cast<uint8_t>(a);
    case 2: return static_cast<uint8_t>(b);
    case 3: return static_cast<uint8_t>((a + b) / 2);
    case 4: {
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
    }
    default: return 0;
  }
}

// The predictor of byte i of a row from the row itself and the row above (null for the
// first row), bpp bytes to a pixel.
inline uint8_t PngPredictorAt(uint8_t filter, const uint8_t* row, const uint8_t* above, size_t i,
                              size_t bpp)
{
  const int a = i >= bpp ? row[i - bpp] : 0, b = above ? above[i] : 0;
  const int c = above && i >= bpp ? above[i - bpp] : 0;
  return PngPredictor(filter, a, b, c);
}
