/*
 * Copies a crop rectangle of the image into a stream, either as raw samples of one channel placed
 * in a volume slice or as display pixels fitted into a square texture of three bytes per texel.
 * Both methods first check that the rectangle has its four elements. The raw path reads theBits,
 * the texture path the display bitmap.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "image/record/bitmap_resample.h"
#include "image/record/raw_image.h"

namespace {

// Crop rectangles: element 0 first row, 1 last column, 2 last row, 3 first column.
void CheckCropRect(std::span<const int32_t> cropRect)
{
  if (cropRect.size() < 4) throw std::out_of_range("Crop rectangle needs four elements");
}

}  // namespace

// Samples wider than 16 bits are written whole (4 bytes), so volumes built from 32-bit
// images keep their values.
void TRawImage::DrawToVolStream(Stream& aStream, std::span<const int32_t> cropRect) const
{
  CheckCropRect(cropRect);
  if (!HasData() || SamplesPerPixel == 0 || BitsPerSample == 0) return;
  const int64_t B = BytesPerSample();
  const int64_t pixelBytes = B * SamplesPerPixel;
  // The written sample: the only one of grey pixels, green (the second) of colour ones.
  const int64_t sampleOffset = SamplesPerPixel == 1 ? 0 : B;
  // Both end columns belong to the crop: 10 to 19 is 10 wide. The width is not clamped to the
  // image, because it is the row stride of the output.
  const int64_t cw = int64_t(cropRect[1]) - cropRect[3] + 1;
  const int64_t firstCol = std::max<int64_t>(cropRect[3], 0);
  const int64_t lastCol = std::min<int64_t>(cropRect[1], width - 1);
  const int64_t firstRow = std::max<int64_t>(cropRect[0], 0);
  const int64_t lastRow = std::min<int64_t>(cropRect[2], height - 1);
  if (firstCol > lastCol) return;
  std::string run(size_t((lastCol - firstCol + 1) * B), '\0');
  for (int64_t row = firstRow; row <= lastRow; ++row) {
    const int64_t rowStart = (row * width + firstCol) * pixelBytes;
    // With short data, copying stops at the first incomplete row; later rows would lie even
    // further out.
    if (rowStart + (lastCol - firstCol) * pixelBytes + sampleOffset + B > theBits.Size()) break;
    const uint8_t* src = theBits.Memory() + rowStart + sampleOffset;
    for (int64_t c = 0; c <= lastCol - firstCol; ++c)
      std::copy_n(src + c * pixelBytes, B, run.data() + c * B);
    // Positions count from the start of the stream. For first column -2, cw = 10 and B = 2, row 1
    // of a crop from row 0 starts at (10 + 2) * 2 = 24; the places outside the image are skipped,
    // not written.
    aStream.SetPosition(((row - cropRect[0]) * cw + firstCol - cropRect[3]) * B);
    aStream.WriteBuffer(run.data(), int64_t(run.size()));
  }
}

void TRawImage::TextureToStream(MemoryStream& aStream, std::span<const int32_t> cropRect,
                                int32_t texSize) const
{
  CheckCropRect(cropRect);
  const int32_t cw = cropRect[1] - cropRect[3], ch = cropRect[2] - cropRect[0];
  std::string texels(size_t(std::max(texSize, 0)) * size_t(std::max(texSize, 0)) * 3, '\0');
  // A rectangle reaching outside the display bitmap leaves the square black.
  TPixelRect r{cropRect[3], cropRect[0], cw, ch};
  const bool inside = cw > 0 && ch > 0 && r.x >= 0 && r.y >= 0 && r.x + cw <= RI_bitmap.Width() &&
                      r.y + ch <= RI_bitmap.Height();
  if (inside && texSize > 0) {
    int32_t dw = texSize, dh = texSize;
    // The longer side fills the square: 200 x 50 with texSize 64 becomes 64 x 16. The lower bound
    // of 1 keeps very thin crops from vanishing.
    if (ch < cw)
      dh = std::max(1, int32_t(std::nearbyint(double(texSize) / cw * ch)));
    else
      dw = std::max(1, int32_t(std::nearbyint(double(texSize) / ch * cw)));
    const std::vector<uint8_t> scaled =
        ResampleArea(reinterpret_cast<const uint8_t*>(RI_bitmap.Bits()), RI_bitmap.Width() * 4, 4,
                     r, dw, dh, false);
    // Rows advance by texSize in the target but by dw in the source, and the fourth byte of each
    // pixel is dropped.
    for (int32_t y = 0; y < dh; ++y)
      for (int32_t x = 0; x < dw; ++x)
        std::copy_n(&scaled[(size_t(y) * size_t(dw) + size_t(x)) * 4], 3,
                    texels.data() + (size_t(y) * size_t(texSize) + size_t(x)) * 3);
  }
  aStream = MemoryStream(std::move(texels));
}
