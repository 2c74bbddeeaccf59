#pragma once
// Image records built from sample values written out in the test.

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/record/raw_image.h"

// An image of w x h pixels of spp samples of `bits` bits, the samples given in file
// order (T is the sample type: uint8_t, uint16_t, int32_t or float), rendered.
template <class T>
void SetSamples(TRawImage& im, int32_t spp, int32_t bits, int32_t w, int32_t h,
                const std::vector<T>& samples)
{
  im.Clear();
  im.SamplesPerPixel = spp;
  im.BitsPerSample = bits;
  im.dataFormatFloat = std::is_same_v<T, float>;
  im.width = w;
  im.height = h;
  std::string bytes(samples.size() * sizeof(T), '\0');
  if (!samples.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
  im.theBits = MemoryStream(std::move(bytes));
  im.DrawToBitmap(&im.RI_bitmap);
  im.PrepareTexture();
}

// An 8-bit grey image of the given rows.
inline void SetGrey(TRawImage& im, const std::vector<std::vector<uint8_t>>& rows)
{
  std::vector<uint8_t> samples;
  for (const auto& r : rows) samples.insert(samples.end(), r.begin(), r.end());
  SetSamples(im, 1, 8, int32_t(rows.at(0).size()), int32_t(rows.size()), samples);
}

// Blue, green, red and alpha bytes of a display pixel.
inline uint32_t BGRA(uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255)
{
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}
