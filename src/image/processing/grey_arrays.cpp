/*
 * Converts bitmaps to nested grey arrays, replacing whatever size and content the output had. The
 * index order differs: BitmapToGrayArray puts x first, while the float and padded versions put the
 * row first, so their results cannot be swapped without transposing.
 */
#include "image/processing/grey_arrays.h"

#include <stdexcept>

#include "image/processing/pixel_grey.h"
#include "platform/bitmap.h"

void BitmapToGrayArray(const Bitmap& bitmap, T2DByteArray& grey)
{
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  grey.assign(w, std::vector<uint8_t>(h));
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) grey[x][y] = PixelGrey(row[x]);
  }
}

void BitmapToGrayFloatArray(const Bitmap& bitmap, T2DSingleArray& grey, double scale)
{
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  grey.assign(h, std::vector<float>(w));
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      grey[y][x] = static_cast<float>(
          (0.3 * PixelRed(p) + 0.59 * PixelGreen(p) + 0.11 * PixelBlue(p)) * scale);
    }
  }
}

namespace {

// Source index of padded index i for an image extent n with margin m.
int MirroredIndex(int i, int n, int m)
{
  // With n = 10 and m = 3, padded indices 2, 1, 0 map to 3, 4, 5, and 13, 14, 15 map to 12, 11,
  // 10.
  if (i < m) return 2 * m - i - 1;
  if (i >= n + m) return 2 * (n + m) - i - 1;
  return i;
}

}  // namespace

void BitmapToGrayArrayPadded(const Bitmap& bitmap, T2DByteArray& grey, int mx, int my)
{
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  // A margin wider than the image would mirror to cells that are themselves margin, or outside the
  // array.
  if (mx < 0 || my < 0 || mx > w || my > h)
    throw std::invalid_argument("margins of a padded grey array must lie within the image size");
  const int rows = h + 2 * my;
  const int cols = w + 2 * mx;
  grey.assign(rows, std::vector<uint8_t>(cols, 0));
  for (int y = 0; y < h; ++y) {
    const uint32_t* line = bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) grey[my + y][mx + x] = PixelGrey(line[x]);
  }
  // Runs after the image cells are filled, since margins copy from them. Each source lies inside
  // the image part, so the order of filling does not matter; corners are mirrored on both axes.
  for (int i = 0; i < rows; ++i) {
    const int e = MirroredIndex(i, h, my);
    for (int j = 0; j < cols; ++j) {
      if (i >= my && i < h + my && j >= mx && j < w + mx) continue;
      grey[i][j] = grey[e][MirroredIndex(j, w, mx)];
    }
  }
}
