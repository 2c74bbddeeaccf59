#pragma once

#include <cstdint>
#include <vector>

class TRawImage;

// The picture the interactive morph draws from: 512 x 512 texels, red, green, blue, rows
// from the smallest world y, covering the square of side size from (originX, originY)
// in world units that holds the image's corners. Texels off the image are white.
struct TMorphTexture {
  static constexpr int Side = 512;
  std::vector<uint8_t> rgb;
  float size = 0;
  int32_t originX = 0;
  int32_t originY = 0;
};

// Resamples the image (nearest pixel of its placement) into the texture. A plane
// parallel to the z axis is sampled at its first corner's z.
TMorphTexture BuildMorphTexture(const TRawImage& image);
