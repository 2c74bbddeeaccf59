#pragma once
// Resampling of pixel rectangles by area averaging: every target pixel takes the mean of
// the source area it covers, weighted by coverage (the smooth stretch used for textures
// and thumbnails). Plain byte buffers, rows top first.

#include <cstdint>
#include <vector>

struct TPixelRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

// The rectangle r of a picture of `channels` bytes per pixel (stride bytes a row),
// resampled to dw x dh pixels packed row after row. With alphaWeighted (four channels,
// the fourth alpha) colours are averaged weighted by their alpha so that transparent
// pixels do not darken their neighbours. Empty when any size is not positive.
std::vector<uint8_t> ResampleArea(const uint8_t* src, int32_t stride, int32_t channels,
                                  TPixelRect r, int32_t dw, int32_t dh, bool alphaWeighted);
