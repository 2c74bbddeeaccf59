/*
 * Keeps the selection as a mask of one byte per pixel of the display bitmap, row after row, and
 * reads grey values from that bitmap. A mask counts only while its size matches the bitmap, so the
 * methods ask HasSelection before relying on an old one. Changes to the mask end by rebuilding the
 * textures made from it. SelectionCoords turns the mask into a coordinate list, the form in which
 * the PixelValues methods take their positions; their results match that list index by index.
 */
#include <cmath>
#include <random>

#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "platform/bitmap_utilities.h"

namespace {

// Grey value of a display pixel times 100: 30 red + 59 green + 11 blue.
int32_t Grey100(uint32_t pixel)
{
  return 30 * int32_t((pixel >> 16) & 0xFF) + 59 * int32_t((pixel >> 8) & 0xFF) +
         11 * int32_t(pixel & 0xFF);
}

uint8_t Grey(uint32_t pixel)
{
  // The division truncates: pure blue gives 2805 / 100 = 28.
  return uint8_t(Grey100(pixel) / 100);
}

}  // namespace

bool TRawImage::HasSelection() const
{
  const int64_t pixels = int64_t(RI_bitmap.Width()) * RI_bitmap.Height();
  return pixels > 0 && selectedPixels.Size() == pixels;
}

void TRawImage::ClearSelection()
{
  selectedPixels.Clear();
  // Cleared here because PrepareSelectionTexture returns early without a selection and would leave
  // the old texels in place.
  selMS.Clear();
  PrepareTexture();
}

void TRawImage::AllSelection()
{
  selectedPixels =
      MemoryStream(std::string(size_t(RI_bitmap.Width()) * size_t(RI_bitmap.Height()), '\xFF'));
  PrepareTexture();
}

void TRawImage::InvertSelection()
{
  if (!HasSelection()) {
    // No mask means nothing is selected, so its inverse is everything.
    AllSelection();
    return;
  }
  uint8_t* mask = selectedPixels.Memory();
  // Partial values survive: 200 becomes 55.
  for (int64_t i = 0; i < selectedPixels.Size(); ++i) mask[i] = uint8_t(255 - mask[i]);
  PrepareTexture();
}

void TRawImage::GetSelectionFromImage(const TRawImage& aIm)
{
  selectedPixels.Clear();
  selMS.Clear();
  const int32_t W = RI_bitmap.Width(), H = RI_bitmap.Height();
  // Pixels are matched by position without scaling; whatever the source does not cover stays
  // unselected.
  std::string mask(size_t(W) * size_t(H), '\0');
  const Bitmap& source = aIm.RI_bitmap;
  for (int32_t r = 0; r < source.Height() && r < H; ++r)
    for (int32_t c = 0; c < W && c < source.Width(); ++c)
      mask[size_t(r) * size_t(W) + size_t(c)] = char(Grey(source.ScanLine(r)[c]));
  selectedPixels = MemoryStream(std::move(mask));
  PrepareTexture();
}

void TRawImage::SelectionSelect(double x, double y, double z, bool select, int32_t radius)
{
  const vectord3 p = MatrixTransformPoint3D({x, y, z}, MatrixInverse4x4D(theMatrix));
  const int32_t W = RI_bitmap.Width(), H = RI_bitmap.Height();
  if (!HasSelection()) selectedPixels = MemoryStream(std::string(size_t(W) * size_t(H), '\0'));
  // A point off any finite position paints nothing.
  if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::fabs(p[0]) < 1e9 &&
      std::fabs(p[1]) < 1e9) {
    const int64_t px = int64_t(std::nearbyint(p[0])), py = int64_t(std::nearbyint(p[1]));
    const uint8_t v = select ? 255 : 0;
    // The radius argument acts as a diameter: 10 paints pixels up to 5 away, 1 paints a single
    // pixel.
    const int64_t r = radius / 2;
    uint8_t* mask = selectedPixels.Memory();
    for (int64_t j = -r; j <= r; ++j)
      for (int64_t i = -r; i <= r; ++i)
        if (px + i >= 0 && px + i < W && py + j >= 0 && py + j < H && i * i + j * j <= r * r)
          mask[(py + j) * W + px + i] = v;
  }
  // The display bitmap has not changed, so rebuilding the selection texture is enough.
  PrepareSelectionTexture();
}

void TRawImage::SelectionCoords(TV2WordArray& selCoords) const
{
  selCoords.clear();
  if (!HasSelection()) return;
  const int64_t W = RI_bitmap.Width();
  const uint8_t* mask = selectedPixels.Memory();
  // With W = 100, k = 205 gives column 5, row 2. Any non-zero value counts as selected, and the
  // coordinates must fit 16 bits.
  for (int64_t k = 0; k < selectedPixels.Size(); ++k)
    if (mask[k] != 0) selCoords.push_back({uint16_t(k % W), uint16_t(k / W)});
}

void TRawImage::PixelValuesAtCoords(const TV2WordArray& selCoords, T1DByteVector& theValues) const
{
  theValues.assign(selCoords.size(), 0);
  for (size_t i = 0; i < selCoords.size(); ++i) {
    const int32_t x = selCoords[i][0], y = selCoords[i][1];
    // Coordinates outside the bitmap keep the value 0, so the indices still line up.
    if (x < RI_bitmap.Width() && y < RI_bitmap.Height())
      theValues[i] = Grey(RI_bitmap.ScanLine(y)[x]);
  }
}

void TRawImage::PixelValuesAtCoordsInterpolate(const TV2WordArray& selCoords,
                                               T1DByteVector& theValues,
                                               const TMatrix4d& theTransformMatrix,
                                               int32_t interMethod) const
{
  theValues.assign(selCoords.size(), 0);
  const double W = RI_bitmap.Width(), H = RI_bitmap.Height();
  // The fixed seed makes repeated calls give the same values.
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> jitter(-0.5, 0.5);
  auto grey100 = [&](double x, double y) {
    return Grey100(RI_bitmap.ScanLine(int32_t(y))[int32_t(x)]);
  };
  for (size_t i = 0; i < selCoords.size(); ++i) {
    vectord3 p{double(selCoords[i][0]), double(selCoords[i][1]), 0};
    // The jitter is added before the transform, so it is up to half a unit in the coordinates of
    // the list.
    if (interMethod == 2) {
      p[0] += jitter(random);
      p[1] += jitter(random);
    }
    p = MatrixTransformPoint3D(p, theTransformMatrix);
    // Written as a negation so that NaN positions are skipped as well. The margin keeps the right
    // and lower neighbours read below inside the bitmap.
    if (!(p[0] > 0 && p[0] < W - 1 && p[1] > 0 && p[1] < H - 1)) continue;
    if (interMethod == 0 || interMethod == 2) {
      theValues[i] = uint8_t(grey100(std::nearbyint(p[0]), std::nearbyint(p[1])) / 100);
    } else if (interMethod == 1) {
      const double x0 = std::floor(p[0]), y0 = std::floor(p[1]);
      const double fx = p[0] - x0, fy = p[1] - y0;
      // With fx = 0.25 and fy = 0, neighbours of 10000 and 20000 give 12500, stored as 125.
      const double g = grey100(x0, y0) * (1 - fx) * (1 - fy) + grey100(x0 + 1, y0) * fx * (1 - fy) +
                       grey100(x0, y0 + 1) * (1 - fx) * fy + grey100(x0 + 1, y0 + 1) * fx * fy;
      theValues[i] = uint8_t(std::nearbyint(g / 100));
    }
  }
}

double TRawImage::DisplayGreyAt(double x, double y) const
{
  // Pixel (i, j) covers i..i + 1 and j..j + 1 of image coordinates; its value is at its
  // centre.
  const uint32_t c = BitmapPixelBilinear(RI_bitmap, x - 0.5, y - 0.5);
  return 0.3 * ((c >> 16) & 0xFF) + 0.59 * ((c >> 8) & 0xFF) + 0.11 * (c & 0xFF);
}
