#include "image/io/png_encoder.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "image/io/png_row_filters.h"
#include "platform/bitmap.h"

namespace {

constexpr size_t kChunkData = 1 << 16;  // bytes of compressed data per IDAT chunk

void PutU32BigEndian(std::string& out, uint32_t v)
{
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Appends a chunk: length, type, data and the CRC of type and data.
void PutChunk(std::string& out, const char (&type)[5], std::string_view data)
{
  PutU32BigEndian(out, static_cast<uint32_t>(data.size()));
  out.append(type, 4);
  out.append(data);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  // crc32 with a null buffer restarts the sum, so an empty chunk adds nothing.
  if (!data.empty())
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  PutU32BigEndian(out, static_cast<uint32_t>(crc));
}

// Filters one row of pixels of bpp bytes five ways and keeps the one whose bytes, read
// as signed, sum to the least absolute value. `filtered` gets the filter byte and the row.
void FilterRow(const uint8_t* row, const uint8_t* above, size_t n, size_t bpp,
               std::vector<uint8_t>& filtered, std::array<std::vector<uint8_t>, 5>& candidates)
{
  long best = -1;
  size_t bestType = 0;
  for (size_t type = 0; type < 5; ++type) {
    std::vector<uint8_t>& out = candidates[type];
    out.resize(n);
    long sum = 0;
    for (size_t i = 0; i < n; ++i) {
      out[i] = static_cast<uint8_t>(row[i] - PngPredictorAt(uint8_t(type), row, above, i, bpp));
      sum += std::abs(static_cast<int8_t>(out[i]));
    }
    if (best < 0 || sum < best) {
      best = sum;
      bestType = type;
    }
  }
  filtered.assign(1, static_cast<uint8_t>(bestType));
  filtered.insert(filtered.end(), candidates[bestType].begin(), candidates[bestType].end());
}

class Deflater {
public:
  Deflater()
  {
    if (deflateInit(&z_, Z_DEFAULT_COMPRESSION) != Z_OK)
      throw EImageError("Cannot start PNG compression");
  }
  ~Deflater() { deflateEnd(&z_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Compresses the bytes, appending full IDAT chunks to `png` as they fill.
  void Add(const uint8_t* data, size_t size, bool last, std::string& png)
  {
    z_.next_in = const_cast<Bytef*>(data);
    z_.avail_in = static_cast<uInt>(size);
    const int flush = last ? Z_FINISH : Z_NO_FLUSH;
    int status = Z_OK;
    do {
      z_.next_out = reinterpret_cast<Bytef*>(chunk_.data() + used_);
      z_.avail_out = static_cast<uInt>(chunk_.size() - used_);
      status = deflate(&z_, flush);
      if (status == Z_STREAM_ERROR) throw EImageError("PNG compression failed");
      used_ = chunk_.size() - z_.avail_out;
      if (used_ == chunk_.size() || (last && status == Z_STREAM_END && used_ > 0)) {
        PutChunk(png, "IDAT", std::string_view(chunk_.data(), used_));
        used_ = 0;
      }
    } while (z_.avail_in > 0 || (last && status != Z_STREAM_END));
  }

private:
  z_stream z_{};
  std::string chunk_ = std::string(kChunkData, '\0');
  size_t used_ = 0;
};

// The PNG layout of one image: its header fields, the chunks that go between the header
// and the data, and a function that fills row y (width x bytesPerPixel bytes).
struct PngLayout {
  int width = 0, height = 0;
  uint8_t depth = 8, colourType = 6;
  size_t bytesPerPixel = 4;
  std::string ancillary;
  std::function<void(int y, uint8_t* row)> fillRow;
};

std::string Encode(const PngLayout& layout)
{
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutU32BigEndian(header, static_cast<uint32_t>(layout.width));
  PutU32BigEndian(header, static_cast<uint32_t>(layout.height));
  header += static_cast<char>(layout.depth);
  header += static_cast<char>(layout.colourType);
  header += std::string("\x00\x00\x00", 3);  // deflate, adaptive filters, no interlace
  PutChunk(png, "IHDR", header);
  png += layout.ancillary;

  const size_t rowBytes = static_cast<size_t>(layout.width) * layout.bytesPerPixel;
  std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(rowBytes), std::vector<uint8_t>(rowBytes)};
  std::vector<uint8_t> filtered;
  std::array<std::vector<uint8_t>, 5> candidates;
  Deflater deflater;
  for (int y = 0; y < layout.height; ++y) {
    std::vector<uint8_t>& row = rows[y % 2];
    layout.fillRow(y, row.data());
    FilterRow(row.data(), y > 0 ? rows[(y + 1) % 2].data() : nullptr, rowBytes,
              layout.bytesPerPixel, filtered, candidates);
    deflater.Add(filtered.data(), filtered.size(), y == layout.height - 1, png);
  }
  PutChunk(png, "IEND", {});
  return png;
}

uint16_t WordAt(const std::string& bytes, size_t i)
{
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[i]) |
                               static_cast<uint8_t>(bytes[i + 1]) << 8);
}

}  // namespace

std::string EncodePNG(const Bitmap& bitmap)
{
  if (bitmap.Empty()) throw EImageError("Cannot save an empty picture");
  PngLayout layout;
  layout.width = bitmap.Width();
  layout.height = bitmap.Height();
  layout.fillRow = [&bitmap](int y, uint8_t* row) {
    const uint32_t* pixels = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint32_t p = pixels[x];
      uint8_t* out = row + 4 * static_cast<size_t>(x);
      out[0] = static_cast<uint8_t>(p >> 16);
      out[1] = static_cast<uint8_t>(p >> 8);
      out[2] = static_cast<uint8_t>(p);
      out[3] = static_cast<uint8_t>(p >> 24);
    }
  };
  return Encode(layout);
}

bool PNGKeepsSamples(const ImageSamples& samples)
{
  const int32_t bits = samples.bitsPerSample;
  return (samples.samplesPerPixel == 1 || samples.samplesPerPixel == 3) &&
         (bits == 8 || bits == 12 || bits == 16);
}

std::string EncodeSamplesPNG(const ImageSamples& samples)
{
  if (!PNGKeepsSamples(samples))
    throw EImageError("A PNG file cannot keep " + std::to_string(samples.samplesPerPixel) +
                      " samples of " + std::to_string(samples.bitsPerSample) + " bits per pixel");
  const size_t channels = static_cast<size_t>(samples.samplesPerPixel);
  const size_t sampleBytes = samples.bitsPerSample == 8 ? 1 : 2;
  const size_t pixels = static_cast<size_t>(samples.width) * static_cast<size_t>(samples.height);
  if (pixels == 0 || samples.bytes.size() < pixels * channels * sampleBytes)
    throw EImageError("Cannot save an image without its samples");
  // 12-bit samples are scaled to 16 bits by repeating their top bits, and an sBIT chunk
  // says that 12 are significant, so that a reader gets them back exactly.
  bool twelve = samples.bitsPerSample == 12;
  for (size_t i = 0; twelve && i < pixels * channels; ++i)
    twelve = WordAt(samples.bytes, 2 * i) <= 4095;
  PngLayout layout;
  layout.width = samples.width;
  layout.height = samples.height;
  layout.depth = static_cast<uint8_t>(8 * sampleBytes);
  layout.colourType = channels == 1 ? 0 : 2;
  layout.bytesPerPixel = channels * sampleBytes;
  if (twelve) PutChunk(layout.ancillary, "sBIT", std::string(channels, '\x0C'));
  const size_t rowSamples = static_cast<size_t>(samples.width) * channels;
  layout.fillRow = [&](int y, uint8_t* row) {
    const size_t first = static_cast<size_t>(y) * rowSamples;
    for (size_t i = 0; i < rowSamples; ++i) {
      // The record keeps colour samples blue, green, red; PNG wants red, green, blue.
      const size_t k = channels == 3 ? i - i % 3 + 2 - i % 3 : i;
      if (sampleBytes == 1) {
        row[i] = static_cast<uint8_t>(samples.bytes[first + k]);
        continue;
      }
      uint16_t v = WordAt(samples.bytes, 2 * (first + k));
      if (twelve) v = static_cast<uint16_t>(v << 4 | v >> 8);
      row[2 * i] = static_cast<uint8_t>(v >> 8);
      row[2 * i + 1] = static_cast<uint8_t>(v);
    }
  };
  return Encode(layout);
}
