/*
 * Sorts pixels into square tiles, each with its own grey histogram and pixel count, and works out
 * how a pixel's value is interpolated between neighbouring tiles. Add raises a tile's bin and its
 * count together. BlendAlong treats one axis at a time, so a bilinear blend needs one call for x
 * and one for y.
 */
#include "image/processing/contrast_tiles.h"

#include <algorithm>
#include <cmath>

#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

ContrastTiles::ContrastTiles(int width, int height, int32_t tilePercent)
{
  side = std::max(1, RoundEven(width * static_cast<double>(tilePercent) / 100.0));
  nx = width / side + 2;
  ny = height / side + 2;
  lastX = std::max(0, (width - 1) / side);
  lastY = std::max(0, (height - 1) / side);
  histograms.assign(static_cast<size_t>(nx) * ny, {});
  counts.assign(static_cast<size_t>(nx) * ny, 0);
}

void ContrastTiles::Add(int x, int y, uint8_t level)
{
  const int i = Index(x / side, y / side);
  ++histograms[i][level];
  ++counts[i];
}

TileBlend BlendAlong(int coordinate, int side, int lastTile)
{
  const double half = side / 2.0;
  // The cast truncates towards zero, so negative offsets need the explicit -1. With side 10,
  // coordinate 3 gives t0 = -1 and f = 0.8, and both indices clamp to tile 0; coordinate 12 gives
  // tiles 0 and 1 with weights 0.3 and 0.7.
  const int t0 = coordinate - half >= 0 ? static_cast<int>((coordinate - half) / side) : -1;
  const double f = (coordinate - (t0 * side + half)) / side;
  TileBlend blend;
  blend.t0 = std::clamp(t0, 0, lastTile);
  blend.t1 = std::clamp(t0 + 1, 0, lastTile);
  blend.w0 = 1.0 - f;
  blend.w1 = f;
  return blend;
}

std::vector<uint8_t> GreyPlaneAndGreyPixels(Bitmap& bitmap)
{
  const int w = bitmap.Width();
  std::vector<uint8_t> plane(static_cast<size_t>(w) * bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint32_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint8_t g = PixelGrey(row[x]);
      plane[static_cast<size_t>(y) * w + x] = g;
      row[x] = WithGrey(row[x], g);
    }
  }
  return plane;
}
