/*
 * Turns pixel data from bitmaps and scanner transfers into packed strings of samples and reworks
 * such strings. SamplesFromBitmap and AppendScanLines produce them, CombineScans reduces several
 * equally sized frames to one, and SwapBlueRedSamples reorders samples in place. The functions
 * share no state, so the caller has to pass matching sample counts and bit depths from one step to
 * the next.
 */
#include "image/io/sample_intake.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/bitmap.h"

namespace {

// The mean sum / count rounded to the nearest integer, halves to even.
int64_t RoundedMean(int64_t sum, int64_t count)
{
  // Works on the remainder, so no floating point is involved: 7 / 2 has quotient 3 and twice its
  // remainder equals the count, and as 3 is odd the result is 4, while 5 / 2 stays at 2. Expects a
  // count above 0 and a sum of at least 0.
  const int64_t quotient = sum / count, twiceRemainder = 2 * (sum % count);
  if (twiceRemainder > count || (twiceRemainder == count && quotient % 2 != 0)) return quotient + 1;
  return quotient;
}

// Reduces the values of one sample position to one. The values must not be empty, and the median
// and central average sort them in place, so the caller has to refill the vector before the next
// call.
int64_t Combine(std::vector<int64_t>& values, ScanCombination mode)
{
  const int64_t count = static_cast<int64_t>(values.size());
  // With fewer than 3 values nothing is left once both ends are dropped, and the divisor count - 2
  // would be 0 or negative.
  if (mode == ScanCombination::CentralAverage && count < 3) mode = ScanCombination::Average;
  if (mode == ScanCombination::Average) {
    int64_t sum = 0;
    for (int64_t v : values) sum += v;
    return RoundedMean(sum, count);
  }
  if (mode == ScanCombination::Minimum) return *std::min_element(values.begin(), values.end());
  std::sort(values.begin(), values.end());
  if (mode == ScanCombination::Median)
    return count % 2 ? values[count / 2]
                     : RoundedMean(values[count / 2 - 1] + values[count / 2], 2);
  // After the sort the extremes sit at both ends, and one of each goes even when it occurs twice:
  // 1, 1, 4, 9 leaves 1 and 4, whose mean 2.5 becomes 2.
  int64_t sum = 0;
  for (int64_t i = 1; i + 1 < count; ++i) sum += values[i];
  return RoundedMean(sum, count - 2);
}

}  // namespace

std::string SamplesFromBitmap(const Bitmap& bitmap, int32_t& samplesPerPixel)
{
  const uint32_t* pixels = bitmap.Bits();
  const size_t count = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  // A bitmap without pixels counts as opaque, since all_of holds for an empty range.
  const bool opaque =
      std::all_of(pixels, pixels + count, [](uint32_t p) { return p >> 24 == 0xFF; });
  samplesPerPixel = opaque ? 3 : 4;
  std::string samples(count * samplesPerPixel, '\0');
  if (!opaque) {
    std::copy_n(reinterpret_cast<const char*>(pixels), samples.size(), samples.data());
    return samples;
  }
  for (size_t i = 0; i < count; ++i) {
    samples[3 * i] = static_cast<char>(pixels[i]);
    samples[3 * i + 1] = static_cast<char>(pixels[i] >> 8);
    samples[3 * i + 2] = static_cast<char>(pixels[i] >> 16);
  }
  return samples;
}

void AppendScanLines(std::string& samples, std::span<const uint8_t> buffer, int32_t bytesPerLine,
                     int32_t lineGap, int32_t bufferBytes, int32_t samplesPerPixel,
                     int32_t bitsPerSample)
{
  if (samplesPerPixel != 1 && samplesPerPixel != 3) return;
  const int64_t step = int64_t(bytesPerLine) + lineGap;
  if (step < 1) throw std::invalid_argument("Scan lines must advance by at least one byte");
  const int64_t m = bitsPerSample == 8 ? 1 : 2;
  // Bytes read from each row: the whole row for grey, whole pixels for colour.
  const int64_t pixels =
      samplesPerPixel == 3 && bytesPerLine > 1 ? (bytesPerLine - 2) / (3 * m) + 1 : 0;
  // A colour line of 12 bytes at 8 bits gives (12 - 2) / 3 + 1 = 4 pixels, so 12 bytes are read.
  const int64_t rowRead = samplesPerPixel == 1 ? std::max(bytesPerLine, 0) : pixels * 3 * m;
  int64_t rows = 1;
  // With a step of 100 and bufferBytes 300 this gives 298 / 100 + 1 = 3 rows, starting at 0, 100
  // and 200.
  if (bufferBytes - 1 > step) rows = (int64_t(bufferBytes) - 2) / step + 1;
  // Row starts ascend, so checking the end of the last row covers the others. It has to come
  // before the first append to keep `samples` unchanged on failure.
  if (rowRead > 0 && (rows - 1) * step + rowRead > static_cast<int64_t>(buffer.size()))
    throw std::out_of_range("Scan line beyond the transfer buffer");

  samples.reserve(samples.size() + static_cast<size_t>(rows * rowRead));
  const char* bytes = reinterpret_cast<const char*>(buffer.data());
  for (int64_t r = 0; r < rows; ++r) {
    const char* row = bytes + r * step;
    if (samplesPerPixel == 1) {
      samples.append(row, static_cast<size_t>(rowRead));
      continue;
    }
    for (int64_t p = 0; p < pixels; ++p) {
      const char* pixel = row + p * 3 * m;
      for (int64_t s = 2; s >= 0; --s) samples.append(pixel + s * m, static_cast<size_t>(m));
    }
  }
}

std::string CombineScans(const std::string& samples, int32_t numImages, int64_t frameSamples,
                         int32_t bitsPerSample, ScanCombination mode)
{
  const int64_t bytesPerSample = bitsPerSample == 8 ? 1 : 2;
  if (numImages < 1 || frameSamples < 0 ||
      static_cast<int64_t>(samples.size()) < numImages * frameSamples * bytesPerSample)
    throw std::invalid_argument("The samples do not hold that many frames");
  const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
  std::string combined(static_cast<size_t>(frameSamples * bytesPerSample), '\0');
  std::vector<int64_t> values(static_cast<size_t>(numImages));
  for (int64_t i = 0; i < frameSamples; ++i) {
    for (int32_t k = 0; k < numImages; ++k) {
      // Sample i of frame k: with 100 two-byte samples per frame, sample 3 of frame 1 starts at
      // byte (100 + 3) * 2 = 206.
      const uint8_t* v = bytes + (k * frameSamples + i) * bytesPerSample;
      values[k] = bytesPerSample == 1 ? v[0] : v[0] | v[1] << 8;
    }
    const int64_t value = Combine(values, mode);
    combined[i * bytesPerSample] = static_cast<char>(value & 0xFF);
    if (bytesPerSample == 2) combined[i * 2 + 1] = static_cast<char>(value >> 8);
  }
  return combined;
}

void SwapBlueRedSamples(std::span<uint8_t> samples, int32_t samplesPerPixel, int32_t bitsPerSample)
{
  size_t pixelBytes = 0, sampleBytes = 1;
  if (samplesPerPixel == 3 && bitsPerSample == 8)
    pixelBytes = 3;
  else if (samplesPerPixel == 3 && bitsPerSample > 8)
    pixelBytes = 6, sampleBytes = 2;
  else if (samplesPerPixel == 4 && bitsPerSample == 8)
    pixelBytes = 4;
  else
    return;
  // An incomplete pixel at the end stays untouched. For 6-byte pixels bytes 0 and 1 change places
  // with bytes 4 and 5.
  for (size_t p = 0; p + pixelBytes <= samples.size(); p += pixelBytes)
    std::swap_ranges(samples.begin() + p, samples.begin() + p + sampleBytes,
                     samples.begin() + p + 2 * sampleBytes);
}
