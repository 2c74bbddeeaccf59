/*
 * Decodes 16-bit grey or colour PNG data to little-endian samples and answers other kinds with an
 * empty result. DecodeDeepPNG inspects the header, lets Chunks verify the chunk list, and joins
 * the IDAT data. Inflate expands that into one buffer holding a filter byte and the row bytes per
 * row, which Unfilter restores in place. The last loop then reorders the channels, swaps the bytes
 * and shifts 12-bit samples down.
 */
#include "image/io/png_decoder.h"

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "image/io/png_row_filters.h"
#include "platform/bitmap.h"

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// The caller must make sure that four bytes exist from `at` on.
uint32_t U32BigEndian(std::string_view bytes, size_t at)
{
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

// Both views point into the caller's PNG bytes and are valid only as long as those are.
struct Chunk {
  std::string_view type;
  std::string_view data;
};

// The chunks of the file in order, each checked against its length and CRC.
std::vector<Chunk> Chunks(std::string_view png)
{
  std::vector<Chunk> chunks;
  size_t at = kSignature.size();
  while (at < png.size()) {
    // A chunk takes at least 12 bytes: length, type and CRC at 4 each. Testing this first keeps
    // the subtraction in the length check from wrapping below zero.
    if (png.size() - at < 12) throw EImageError("PNG file ends inside a chunk");
    const uint32_t length = U32BigEndian(png, at);
    if (length > png.size() - at - 12) throw EImageError("PNG chunk runs past the end of the file");
    const std::string_view typeAndData = png.substr(at + 4, 4 + size_t(length));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                      static_cast<uInt>(typeAndData.size()));
    // The CRC covers type and data but not the length field, and follows the data at offset 8 +
    // length.
    if (static_cast<uint32_t>(crc) != U32BigEndian(png, at + 8 + length))
      throw EImageError("PNG chunk fails its CRC");
    chunks.push_back({typeAndData.substr(0, 4), typeAndData.substr(4)});
    at += 12 + size_t(length);
    if (chunks.back().type == "IEND") break;
  }
  return chunks;
}

// Inflates the image data into exactly `size` bytes.
std::vector<uint8_t> Inflate(const std::string& compressed, size_t size)
{
  std::vector<uint8_t> out(size);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EImageError("Cannot start PNG decompression");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(size);
  // One call is enough because input and output are complete. Data that would give more than
  // `size` bytes runs out of room before Z_STREAM_END; data that gives fewer fails the count.
  const int status = inflate(&z, Z_FINISH);
  const size_t produced = size - z.avail_out;
  inflateEnd(&z);
  if (status != Z_STREAM_END || produced != size) throw EImageError("PNG image data is damaged");
  return out;
}

// Undoes the row filters in place; `data` holds per row the filter byte and rowBytes.
void Unfilter(std::vector<uint8_t>& data, size_t rows, size_t rowBytes, size_t bpp)
{
  const uint8_t* above = nullptr;
  for (size_t y = 0; y < rows; ++y) {
    uint8_t* row = data.data() + y * (rowBytes + 1) + 1;
    const uint8_t filter = row[-1];
    if (filter > 4) throw EImageError("PNG row filter " + std::to_string(filter) + " is unknown");
    // Must run left to right and top to bottom, because the predictor reads bytes already
    // restored. With filter 1 and bpp 2, the bytes 10 0 5 1 become 10 0 15 1.
    for (size_t i = 0; i < rowBytes; ++i)
      row[i] = static_cast<uint8_t>(row[i] + PngPredictorAt(filter, row, above, i, bpp));
    above = row;
  }
}

}  // namespace

std::optional<ImageSamples> DecodeDeepPNG(std::string_view png)
{
  // The least size is 29 bytes: signature 8, chunk length and type 8, header fields 13. It is
  // tested before the type is cut out.
  if (!png.starts_with(kSignature) || png.size() < kSignature.size() + 8 + 13 ||
      png.substr(kSignature.size() + 4, 4) != "IHDR")
    return std::nullopt;
  const std::string_view header = png.substr(kSignature.size() + 8, 13);
  const uint8_t depth = static_cast<uint8_t>(header[8]), colourType = static_cast<uint8_t>(header[9]);
  // Decided before the chunks are checked, so an 8-bit or interlaced file gives an empty result
  // even when a later chunk is damaged.
  if (depth != 16 || (colourType != 0 && colourType != 2) || header[12] != 0) return std::nullopt;

  const std::vector<Chunk> chunks = Chunks(png);
  const uint32_t width = U32BigEndian(header, 0), height = U32BigEndian(header, 4);
  if (width == 0 || height == 0 || width > uint32_t(Bitmap::kMaxSide) || height > uint32_t(Bitmap::kMaxSide))
    throw EImageError("PNG image of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels");
  const size_t channels = colourType == 0 ? 1 : 3;
  std::string compressed;
  bool twelve = false;
  for (const Chunk& chunk : chunks) {
    // The IDAT chunks are pieces of one zlib stream, cut at arbitrary places, so they cannot be
    // inflated one by one.
    if (chunk.type == "IDAT") compressed.append(chunk.data);
    if (chunk.type == "sBIT")
      twelve = chunk.data.size() == channels && chunk.data.find_first_not_of('\x0C') == std::string_view::npos;
  }
  if (compressed.empty()) throw EImageError("PNG file holds no image data");
  const size_t rowBytes = size_t(width) * channels * 2;
  std::vector<uint8_t> data = Inflate(compressed, size_t(height) * (rowBytes + 1));
  Unfilter(data, height, rowBytes, channels * 2);

  ImageSamples samples;
  samples.width = static_cast<int32_t>(width);
  samples.height = static_cast<int32_t>(height);
  samples.samplesPerPixel = static_cast<int32_t>(channels);
  samples.bitsPerSample = twelve ? 12 : 16;
  samples.bytes.resize(size_t(height) * rowBytes);
  const size_t rowSamples = size_t(width) * channels;
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* row = data.data() + y * (rowBytes + 1) + 1;
    char* out = samples.bytes.data() + y * rowBytes;
    // For colour, k mirrors the index within its pixel: i = 3, 4, 5 reads samples 5, 4, 3.
    for (size_t i = 0; i < rowSamples; ++i) {
      // PNG gives red, green, blue; the record keeps blue, green, red.
      const size_t k = channels == 3 ? i - i % 3 + 2 - i % 3 : i;
      uint16_t v = static_cast<uint16_t>(row[2 * k] << 8 | row[2 * k + 1]);
      // Undoes the scaling of 12-bit samples: 0xABC is stored as 0xABCA and comes back as 0xABC.
      if (twelve) v = static_cast<uint16_t>(v >> 4);
      out[2 * i] = static_cast<char>(v & 0xFF);
      out[2 * i + 1] = static_cast<char>(v >> 8);
    }
  }
  return samples;
}
