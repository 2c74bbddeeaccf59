#pragma once

#include <array>
#include <cstdint>
#include <vector>

class Bitmap;

// The tile grid of the adaptive contrast operations: square tiles of `side` pixels, with
// one spare column and row of tiles past the image.
struct ContrastTiles {
  int side = 1;
  int nx = 0, ny = 0;
  int lastX = 0, lastY = 0;  // last tile indices that hold pixels
  std::vector<std::array<int32_t, 256>> histograms;  // row-major, ny x nx
  std::vector<int32_t> counts;

  ContrastTiles(int width, int height, int32_t tilePercent);
  int Index(int tx, int ty) const { return ty * nx + tx; }
  void Add(int x, int y, uint8_t level);
};

// The two tiles and weights that blend the value of a pixel along one axis: pixels in
// the first or last half tile take their value from the edge tile alone.
struct TileBlend {
  int t0 = 0, t1 = 0;
  double w0 = 1.0, w1 = 0.0;
};
TileBlend BlendAlong(int coordinate, int side, int lastTile);

// Grey level by the integer weights, rewriting every pixel as that grey.
std::vector<uint8_t> GreyPlaneAndGreyPixels(Bitmap& bitmap);
