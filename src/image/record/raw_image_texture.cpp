#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "image/record/bitmap_resample.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"

namespace {

int32_t RoundInt(double v)
{
  return static_cast<int32_t>(std::nearbyint(v));
}

// Side of the square texture of a w x h bitmap, and the size the bitmap takes in it
// (its longer side fills the square).
struct TTextureFit {
  int32_t n = 0;
  int32_t w = 0;
  int32_t h = 0;
};

TTextureFit FitTexture(int32_t w, int32_t h)
{
  TTextureFit fit;
  fit.n = std::min(MaxTextureSize, std::max(w, h));
  if (fit.n <= 0 || w <= 0 || h <= 0) return {};
  if (h < w) {
    fit.w = fit.n;
    fit.h = std::max(1, RoundInt(double(fit.n) / w * h));
  } else {
    fit.w = std::max(1, RoundInt(double(fit.n) / h * w));
    fit.h = fit.n;
  }
  return fit;
}

// Source over destination with straight alpha.
uint32_t BlendOver(uint32_t s, uint32_t d)
{
  const uint32_t alpha = s >> 24;
  if (alpha == 255) return s;
  if (alpha == 0) return d;
  const double sa = alpha / 255.0, da = (d >> 24) / 255.0;
  const double oa = sa + da * (1 - sa);
  uint32_t out = uint32_t(std::nearbyint(oa * 255)) << 24;
  for (int c = 0; c < 3; ++c) {
    const double sc = (s >> (8 * c)) & 0xFF, dc = (d >> (8 * c)) & 0xFF;
    const double v = (sc * sa + dc * da * (1 - sa)) / oa;
    out |= uint32_t(std::clamp(std::nearbyint(v), 0.0, 255.0)) << (8 * c);
  }
  return out;
}

// The rectangle r of src stretched to dw x dh and blended over a ground of one colour;
// each finished row of dw pixels goes to sink(y, row). Same-size rectangles are taken
// pixel for pixel.
void StretchOver(const Bitmap& src, TPixelRect r, int32_t dw, int32_t dh, uint32_t ground,
                 const std::function<void(int32_t, const uint32_t*)>& sink)
{
  if (dw <= 0 || dh <= 0 || r.w <= 0 || r.h <= 0) return;
  std::vector<uint32_t> row(static_cast<size_t>(dw));
  std::vector<uint8_t> scaled;
  const bool sameSize = r.w == dw && r.h == dh;
  if (!sameSize)
    scaled = ResampleArea(reinterpret_cast<const uint8_t*>(src.Bits()), src.Width() * 4, 4, r, dw,
                          dh, true);
  for (int32_t y = 0; y < dh; ++y) {
    const uint32_t* from = src.ScanLine(r.y + y) + r.x;
    for (int32_t x = 0; x < dw; ++x) {
      uint32_t s;
      if (sameSize)
        s = from[x];
      else
        std::memcpy(&s, &scaled[(size_t(y) * size_t(dw) + size_t(x)) * 4], 4);
      row[size_t(x)] = BlendOver(s, ground);
    }
    sink(y, row.data());
  }
}

// A fresh w x h bitmap of the ground colour with the whole of src stretched over it.
Bitmap StretchToBitmap(const Bitmap& src, int32_t w, int32_t h, uint32_t ground)
{
  Bitmap out(w, h, ground);
  StretchOver(src, {0, 0, src.Width(), src.Height()}, w, h, ground,
              [&](int32_t y, const uint32_t* row) { std::copy_n(row, w, out.ScanLine(y)); });
  return out;
}

}  // namespace

void TRawImage::PrepareTexture()
{
  const int32_t W = RI_bitmap.Width(), H = RI_bitmap.Height();
  const TTextureFit fit = FitTexture(W, H);
  const uint32_t ground = ignoreAlpha ? 0xFF000000u : 0u;
  const size_t rowBytes = size_t(fit.n) * 4;
  // Out of memory leaves no texture: the image is then not drawn in 3D, the rest works.
  try {
    aMS.SetSize(int64_t(rowBytes) * fit.n);
    const std::vector<uint32_t> groundRow(size_t(fit.n), ground);
    for (int32_t y = 0; y < fit.n; ++y)
      std::memcpy(aMS.Memory() + size_t(y) * rowBytes, groundRow.data(), rowBytes);
    StretchOver(RI_bitmap, {0, 0, W, H}, fit.w, fit.h, ground, [&](int32_t y, const uint32_t* row) {
      std::memcpy(aMS.Memory() + size_t(y) * rowBytes, row, size_t(fit.w) * 4);
    });
  } catch (const std::bad_alloc&) {
    aMS.Clear();
  }
  aMS.SetPosition(0);
  PrepareSelectionTexture();
  CalculateBoundingCoords();
}

void TRawImage::PrepareSelectionTexture()
{
  if (!HasSelection()) return;
  const int32_t W = RI_bitmap.Width(), H = RI_bitmap.Height();
  const TTextureFit fit = FitTexture(W, H);
  const std::vector<uint8_t> scaled =
      ResampleArea(selectedPixels.Memory(), W, 1, {0, 0, W, H}, fit.w, fit.h, false);
  std::string texels(size_t(fit.n) * size_t(fit.n), '\0');
  for (int32_t y = 0; y < fit.h; ++y)
    std::memcpy(texels.data() + size_t(y) * size_t(fit.n),
                scaled.data() + size_t(y) * size_t(fit.w), size_t(fit.w));
  selMS = MemoryStream(std::move(texels));
}

void TRawImage::DrawTextureOnCanvas(int32_t dx, int32_t dy, Bitmap* aTempBitmap) const
{
  if (!aTempBitmap) return;
  *aTempBitmap = StretchToBitmap(RI_bitmap, dx, dy, ignoreAlpha ? 0u : 0xFFFFFFFFu);
}

void TRawImage::Downsample(double scaleX, double scaleY)
{
  const int32_t W = RI_bitmap.Width(), H = RI_bitmap.Height();
  const int32_t dw = RoundInt(W * scaleX), dh = RoundInt(H * scaleY);
  if (dw <= 0 || dh <= 0) return;
  Bitmap scaled = StretchToBitmap(RI_bitmap, dw, dh, 0u);
  ImageToUndo(&RI_bitmap);
  RI_bitmap = std::move(scaled);
  PrepareTexture();
}

void TRawImage::Crop()
{
  const int32_t x0 = RoundInt(clip[0][0]), y0 = RoundInt(clip[0][1]);
  const int32_t cw = RoundInt(clip[1][0] - clip[0][0]), ch = RoundInt(clip[1][1] - clip[0][1]);
  if (cw <= 0 || ch <= 0) return;
  Bitmap cropped(cw, ch, 0u);
  for (int32_t i = 0; i < ch; ++i)
    for (int32_t j = 0; j < cw; ++j) {
      const int32_t x = j + x0, y = i + y0;
      if (x >= 0 && y >= 0 && x < RI_bitmap.Width() && y < RI_bitmap.Height())
        cropped.ScanLine(i)[j] = RI_bitmap.ScanLine(y)[x];
    }
  // The crop's own pixel origin, so the cropped part stays exactly where it was in 3D.
  const TMatrix4d shift = MatrixTranslate4x4D(MatrixIdentity4x4D(), x0, y0, 0, true);
  theMatrix = MatrixMultiply4x4D(shift, theMatrix);
  ImageToUndo(&RI_bitmap);
  undoOriginShift = {-double(x0), -double(y0)};
  RI_bitmap = std::move(cropped);
  PrepareTexture();
}
