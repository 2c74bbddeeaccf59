// The software renderer's per-pixel buffers, stage ray counts and the interpolation of
// a partly cast picture.
#include <algorithm>
#include <cmath>

#include "volume/render/soft_ray.h"

namespace {

using Pixel = TRGBAPixel;

// The sum is formed as int, so it cannot overflow a byte, and halving truncates: 255 and 254 give
// 254.
Pixel AveragePair(const Pixel& a, const Pixel& b)
{
  Pixel r;
  for (size_t c = 0; c < 4; ++c) r[c] = uint8_t((a[c] + b[c]) / 2);
  return r;
}

// The weights are expected to add up to 1: 10 and 50 at 0.75 and 0.25 give 20. The clamp keeps the
// result within a byte for other weights.
Pixel WeightPair(const Pixel& a, const Pixel& b, double wa, double wb)
{
  Pixel r;
  for (size_t c = 0; c < 4; ++c)
    r[c] = uint8_t(std::clamp(std::nearbyint(a[c] * wa + b[c] * wb), 0.0, 255.0));
  return r;
}

Pixel AverageFour(const Pixel& a, const Pixel& b, const Pixel& c, const Pixel& d)
{
  Pixel r;
  for (size_t k = 0; k < 4; ++k) r[k] = uint8_t(std::nearbyint((a[k] + b[k] + c[k] + d[k]) * 0.25));
  return r;
}

// The stage in which block offset (dx, dy) is cast.
int32_t StageOf(int32_t dx, int32_t dy)
{
  for (int32_t s = 1; s <= ProgressiveStageCount; ++s)
    if (StageOffsetX[size_t(s)] == dx && StageOffsetY[size_t(s)] == dy) return s;
  // Zero is below every stage number, so InterpolateRendering16Opacity would treat such an offset
  // as already cast and leave it alone.
  return 0;
}

}  // namespace

void TRawVolume::ResizeRenderBuffers(int32_t xsize, int32_t ysize, bool software)
{
  renderXSize = std::max(xsize, 0);
  renderYSize = std::max(ysize, 0);
  const size_t n = size_t(renderXSize) * size_t(renderYSize);
  if (software) {
    // Cleared to transparent, so a pixel whose ray is not yet cast or misses the volume adds
    // nothing over the scene. The other arrays are only resized and may keep old values.
    renderAr.assign(n, Pixel{0, 0, 0, 0});
    hitVolumeAr.resize(n);
    pixelGeometricAr.resize(n);
  }
  pixelDepthAr.resize(n);
}

int32_t TRawVolume::CalcTotalRayCount(int32_t stage, int32_t xsize, int32_t ysize, int32_t& xStSize,
                                      int32_t& yStSize)
{
  xStSize = yStSize = 0;
  if (stage < 1 || stage > ProgressiveStageCount || xsize <= 0 || ysize <= 0) return 0;
  // Counts the columns that have the stage's offset within their block of 4. A width of 10 with
  // offset 1 gives 2 whole blocks plus one, for x 1, 5 and 9; offset 2 gives only 2 and 6.
  xStSize = xsize / 4 + (xsize % 4 > StageOffsetX[size_t(stage)] ? 1 : 0);
  yStSize = ysize / 4 + (ysize % 4 > StageOffsetY[size_t(stage)] ? 1 : 0);
  return xStSize * yStSize;
}

void TRawVolume::InterpolateRendering16Opacity(int32_t stage, int32_t xsize, int32_t ysize,
                                               std::vector<TRGBAPixel>& image) const
{
  if (xsize < 5 || ysize < 5 || stage < 1 || stage >= ProgressiveStageCount) return;
  const size_t pixels = size_t(xsize) * size_t(ysize);
  if (image.size() < pixels || hitVolumeAr.size() < pixels) return;
  // A block also reads the first column and row of its neighbours, so it needs 5 pixels each way.
  // A width of 8 gives only bx 0, and columns 4 to 7 keep what was cast.
  for (int32_t by = 0; by <= ysize - 5; by += 4)
    for (int32_t bx = 0; bx <= xsize - 5; bx += 4) {
      // The corner ray decides for the whole block: if it missed the volume, nothing is filled in.
      if (!hitVolumeAr[size_t(by) * size_t(xsize) + size_t(bx)]) continue;
      auto P = [&](int32_t dx, int32_t dy) -> Pixel& {
        return image[size_t(by + dy) * size_t(xsize) + size_t(bx + dx)];
      };
      // Pixels not yet cast, in an order where every rule reads only pixels cast or
      // computed before it.
      auto open = [&](int32_t dx, int32_t dy) { return StageOf(dx, dy) > stage; };
      if (open(2, 2) && stage == 1) P(2, 2) = AverageFour(P(0, 0), P(4, 0), P(0, 4), P(4, 4));
      // Up to stage 2 the row is spread between its two corners: 0 and 100 give 25, 50 and 75.
      // From stage 3 on the cast pixel (2, 0) is the nearer source.
      if (open(1, 0))
        P(1, 0) =
            stage <= 2 ? WeightPair(P(0, 0), P(4, 0), 0.75, 0.25) : AveragePair(P(0, 0), P(2, 0));
      if (open(2, 0) && stage <= 2) P(2, 0) = AveragePair(P(0, 0), P(4, 0));
      if (open(3, 0))
        P(3, 0) =
            stage <= 2 ? WeightPair(P(0, 0), P(4, 0), 0.25, 0.75) : AveragePair(P(4, 0), P(2, 0));
      if (open(0, 1))
        P(0, 1) =
            stage <= 3 ? WeightPair(P(0, 0), P(0, 4), 0.75, 0.25) : AveragePair(P(0, 0), P(0, 2));
      if (open(1, 1)) P(1, 1) = AveragePair(P(0, 0), P(2, 2));
      if (open(2, 1)) P(2, 1) = AveragePair(P(2, 0), P(2, 2));
      if (open(3, 1)) P(3, 1) = AveragePair(P(4, 0), P(2, 2));
      if (open(0, 2) && stage <= 3) P(0, 2) = AveragePair(P(0, 0), P(0, 4));
      if (open(1, 2)) P(1, 2) = AveragePair(P(0, 2), P(2, 2));
      if (open(0, 3))
        P(0, 3) =
            stage <= 3 ? WeightPair(P(0, 0), P(0, 4), 0.25, 0.75) : AveragePair(P(0, 4), P(0, 2));
      if (open(1, 3)) P(1, 3) = AveragePair(P(0, 4), P(2, 2));
      if (open(3, 3)) P(3, 3) = AveragePair(P(4, 4), P(2, 2));
      if (open(2, 3)) P(2, 3) = AveragePair(P(1, 3), P(3, 3));
      // Has to stay last, since it reads (3, 1) and (3, 3), which may themselves have just been
      // computed.
      if (open(3, 2)) P(3, 2) = AveragePair(P(3, 1), P(3, 3));
    }
}
