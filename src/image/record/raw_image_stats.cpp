/*
 * Derives value ranges, a histogram and the display window from the raw samples.
 * GetHistogramExtents and GetHistogram both read through ForEachSample, which settles the accepted
 * formats and the sample type in one place. SetLevelsToImageRange runs its own loop over grey
 * images and stores the result in winMin and winMax, which DrawToBitmap uses the next time it
 * runs.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "image/record/raw_image.h"

namespace {

// Calls take(value, channel) for every sample the histogram operations read, pixel by
// pixel from the start of the samples: channel 0 for grey, 2, 1, 0 (red, green, blue)
// for the first, second and third sample of a colour pixel (alpha is skipped). Returns
// false for a format it does not read.
template <class F>
bool ForEachSample(const TRawImage& im, F take)
{
  const int32_t spp = im.SamplesPerPixel, bits = im.BitsPerSample;
  const int64_t bytes = im.BytesPerSample();
  if (spp <= 0 || bytes <= 0) return false;
  // Data shorter than the image size limits the count, so reading stays within theBits.
  const int64_t pixels = std::min(int64_t(im.width) * im.height, im.theBits.Size() / (spp * bytes));
  const uint8_t* p = im.theBits.Memory();
  auto value = [&](const uint8_t* s) -> double {
    if (bits == 8) return *s;
    // 12-bit samples are stored in 16-bit words as well.
    if (bits <= 16) return UnalignedSample<uint16_t>(s);
    if (im.dataFormatFloat) return UnalignedSample<float>(s);
    return UnalignedSample<int32_t>(s);
  };
  if (spp == 1 && (bits == 8 || bits == 12 || bits == 16 || bits == 32)) {
    for (int64_t i = 0; i < pixels; ++i) take(value(p + i * bytes), 0);
    return true;
  }
  if ((spp == 3 && bits >= 8 && bits <= 16) || (spp == 4 && bits == 8)) {
    for (int64_t i = 0; i < pixels; ++i) {
      const uint8_t* px = p + i * spp * bytes;
      for (int32_t s = 0; s < 3; ++s) take(value(px + s * bytes), 2 - s);
    }
    return true;
  }
  return false;
}

}  // namespace

void TRawImage::GetHistogramExtents(int32_t& minE, int32_t& maxE) const
{
  // If no sample is read, these bounds stay, and maxE = -1 tells the caller so.
  minE = MaxShades() + 1;
  maxE = -1;
  if (!HasData() || SamplesPerPixel == 0 || BitsPerSample == 0) return;
  // Start from the first sample so that values beyond the initial bounds (32-bit
  // integers) give their true range.
  bool first = true;
  ForEachSample(*this, [&](double v, int32_t) {
    if (!std::isfinite(v)) return;
    // Clamped before the cast, since converting a double outside the int32 range is undefined.
    const int32_t s = int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
    if (first) {
      minE = maxE = s;
      first = false;
    }
    minE = std::min(minE, s);
    maxE = std::max(maxE, s);
  });
}

void TRawImage::GetHistogram(std::span<THistogramEntry> histogram, int32_t& numChannels,
                             int32_t lowValue, int32_t highValue) const
{
  // On this return the histogram and numChannels keep what the caller had in them. Equal bounds
  // would make the bin width 0.
  if (!HasData() || SamplesPerPixel == 0 || BitsPerSample == 0 || highValue == lowValue) return;
  if (histogram.size() < 256) throw std::out_of_range("Histogram needs 256 entries");
  for (size_t i = 0; i < 256; ++i) histogram[i] = {0, 0, 0};
  // Bounds 0 and 65535 give a width of 257, so sample 2570 falls in bin 10. The lowest value lands
  // in bin 0 and the highest in bin 255.
  const double d = (double(highValue) - lowValue) / 255;
  const bool grey = SamplesPerPixel == 1;
  const bool read = ForEachSample(*this, [&](double s, int32_t channel) {
    if (!(s >= lowValue && s <= highValue)) return;  // NaN samples are not counted
    const double bin = std::nearbyint((s - lowValue) / d);
    if (bin < 0 || bin >= double(histogram.size()))
      throw std::out_of_range("Histogram bin out of range");
    ++histogram[size_t(bin)][size_t(channel)];
  });
  // For a format that is not read, the bins are already zeroed but numChannels is unchanged.
  if (!read) return;
  numChannels = grey ? 1 : 3;
  // Grey counts are copied to the other two channels, so all three hold the same curve.
  if (grey)
    for (size_t i = 0; i < 256; ++i) histogram[i][1] = histogram[i][2] = histogram[i][0];
}

void TRawImage::SetLevelsToImageRange()
{
  if (!HasData() || SamplesPerPixel != 1) return;
  const int64_t pixels = int64_t(width) * height;
  const int64_t bytes = BytesPerSample();
  const int64_t count = std::min(pixels, bytes > 0 ? theBits.Size() / bytes : 0);
  if (count == 0) return;
  const uint8_t* p = theBits.Memory();
  // Starting from the opposite extremes lets the first sample set both bounds.
  int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
  for (int64_t i = 0; i < count; ++i) {
    int64_t v;
    if (BitsPerSample == 8)
      v = p[i];
    else if (BitsPerSample <= 16)
      v = UnalignedSample<uint16_t>(p + 2 * i);
    else if (dataFormatFloat)
      v = int64_t(std::clamp(std::nearbyint(double(UnalignedSample<float>(p + 4 * i))), -2147483648.0,
                             2147483647.0));
    else
      v = UnalignedSample<int32_t>(p + 4 * i);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // An image of nothing but zeros stores 0 and 0, the pair that DrawToBitmap takes as a request
  // for its default range.
  winMin = int32_t(lo);
  winMax = int32_t(hi);
}
