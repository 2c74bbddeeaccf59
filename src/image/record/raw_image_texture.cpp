#include <algorithm>
#include <cmath>
#include <cstring>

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
uint32_t BlendOver(const uint8_t* s, uint32_t d)
{
  const double sa = s[3] / 255.0, da = (d >> 24) / 255.0;
  const double oa = sa + da * (1 - sa);
  if (oa <= 0) return 0;
  uint32_t out = uint32_t(std::nearbyint(oa * 255)) << 24;
  for (int c = 0; c < 3; ++c) {
    const double dc = (d >> (8 * c)) & 0xFF;
    const double v = (s[c] * sa + dc * da * (1 - sa)) / oa;
    out |= uint32_t(std::clamp(std::nearbyint(v), 0.0, 255.0)) << (8 * c);
  }
  return out;
}

// The rectangle r of src stretched over the dw x dh rectangle at the top left of dst,
// blended over what is there.
void StretchBlend(const Bitmap& src, TPixelRect r, Bitmap& dst, int32_t dw, int32_t dh)
{
  const std::vector<uint8_t> scaled = ResampleArea(reinterpret_cast<const uint8_t*>(src.Bits()),
                                                   src.Width() * 4, 4, r, dw, dh, true);
  if (scaled.empty()) return;
  for (int32_t y = 0; y < dh && y < dst.Height(); ++y) {
    uint32_t* row = dst.ScanLine(y);
    for (int32_t x = 0; x < dw && x < dst.Width(); ++x)
      row[x] = BlendOver(&scaled[(size_t(y) * size_t(dw) + size_t(x)) * 4], row[x]);
  }
}

}  // namespace

void TRawImage::PrepareTexture()
{
  const int32_t W = RI_bitmap.Width(), H = RI_bitmap.Height();
  const TTextureFit fit = FitTexture(W, H);
  Bitmap square(fit.n, fit.n, ignoreAlpha ? 0xFF000000u : 0u);
  StretchBlend(RI_bitmap, {0, 0, W, H}, square, fit.w, fit.h);
  aMS.Clear();
  aMS.WriteBuffer(square.Bits(), int64_t(fit.n) * fit.n * 4);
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
  *aTempBitmap = Bitmap(dx, dy, ignoreAlpha ? 0u : 0xFFFFFFFFu);
  StretchBlend(RI_bitmap, {0, 0, RI_bitmap.Width(), RI_bitmap.Height()}, *aTempBitmap, dx, dy);
}

void TRawImage::Downsample(double scaleX, double scaleY)
{
  const int32_t W = RI_bitmap.Width(), H = RI_bitmap.Height();
  const int32_t dw = RoundInt(W * scaleX), dh = RoundInt(H * scaleY);
  if (dw <= 0 || dh <= 0) return;
  Bitmap scaled(dw, dh, 0u);
  StretchBlend(RI_bitmap, {0, 0, W, H}, scaled, dw, dh);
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
