/*
 * Converts between VIFF files and packed little-endian samples. LoadFromStream fills the public
 * fields from the fixed-size header, refuses layouts it cannot convert, then reads the optional
 * colour map and the samples, in that order, and rearranges them only where the stored layout
 * differs from the output. BuildStream goes the other way by putting a header before samples it is
 * given, taking the band count and storage type from the same fields a load sets.
 */
#include "image/formats/viff_image.h"

#include <cstring>
#include <stdexcept>

namespace {

class EViffError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

constexpr int32_t HeaderSize = 1024;

uint32_t LoadViff32(const uint8_t* p, bool le)
{
  return le ? p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24)
            : (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

void Store32(uint8_t* p, uint32_t v)
{
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// An unknown type throws. Types 0, 6, 9 and 10 get a size here, but LoadFromStream refuses them
// afterwards.
int32_t BitsOfStorage(int32_t type)
{
  switch (type) {
    case 0: return 1;
    case 1: return 8;
    case 2: return 16;
    case 4:
    case 5:
    case 6: return 32;
    case 9:
    case 10: return 64;
    default: throw EViffError("The VIFF data storage type " + std::to_string(type) + " is unknown");
  }
}

// Pixels of byte indices through a colour map of one band (grey) or three (red, green,
// blue, written blue, green, red).
std::string MappedPixels(const std::string& indices, const std::string& map, int32_t bands,
                         int32_t entries)
{
  std::string out(indices.size() * bands, '\0');
  for (size_t p = 0; p < indices.size(); ++p) {
    // Through unsigned char, since a plain char may be signed and would make index 200 negative.
    const auto index = static_cast<uint8_t>(indices[p]);
    if (index >= entries) throw EViffError("A pixel's colour index lies outside the VIFF colour map");
    // The bands of the map lie one after another: with 4 entries and three bands, index 2 takes
    // red from byte 2, green from 6 and blue from 10, and they are written to positions 2, 1 and
    // 0.
    for (int32_t band = 0; band < bands; ++band)
      out[p * bands + (bands == 3 ? 2 - band : 0)] = map[band * entries + index];
  }
  return out;
}

}  // namespace

bool TViffImage::LoadFromStream(Stream& aMS)
{
  errorText.clear();
  try {
    // Zero-filled, so a stream shorter than the header leaves zeros and not stray memory; an empty
    // one then fails the test of the first bytes.
    uint8_t h[HeaderSize] = {};
    aMS.Read(h, HeaderSize);
    if (h[0] != 0xAB || h[1] != 1) throw EViffError("Not a VIFF image");
    if (h[4] != 2 && h[4] != 8) throw EViffError("The VIFF machine type is unknown");
    // Has to be set before i32 and f32 are called, because both read it to choose the byte order.
    LE = h[4] == 8;
    const auto i32 = [&](int offset) { return static_cast<int32_t>(LoadViff32(h + offset, LE)); };
    const auto f32 = [&](int offset) {
      const uint32_t bits = LoadViff32(h + offset, LE);
      float v;
      std::memcpy(&v, &bits, 4);
      return v;
    };
    width = i32(520);
    height = i32(524);
    XPixelSize = f32(540);
    YPixelSize = f32(544);
    SamplesPerPixel = i32(560);
    DataStorageType = i32(564);
    BitsPerSample = BitsOfStorage(DataStorageType);
    if (i32(568) != 0) throw EViffError("Compressed VIFF images cannot be read");
    Compression = 0;
    if (width <= 0 || height <= 0 || SamplesPerPixel <= 0)
      throw EViffError("The VIFF image has no pixels");
    // A colour map (a map scheme other than 0) follows the header: its bands one after
    // another, each a byte per entry; the pixels are then indices into it.
    const int32_t mapBands = i32(572) != 0 ? i32(580) : 0;
    // Without a map this may hold anything: mapBands is then 0, and so is the product mapBytes.
    const int32_t mapEntries = i32(584);
    if (mapBands != 0) {
      if (SamplesPerPixel != 1 || DataStorageType != 1)
        throw EViffError("VIFF images with a colour map must have one band of byte indices");
      if (i32(576) != 1)
        throw EViffError("VIFF colour maps of storage type " + std::to_string(i32(576)) +
                         " cannot be read");
      // One index byte cannot reach more than 256 entries.
      if ((mapBands != 1 && mapBands != 3) || mapEntries < 1 || mapEntries > 256)
        throw EViffError("The VIFF colour map's size is invalid");
    }
    // One band may have storage type 1, 2, 4 or 5, that is 8, 16 or 32 bits; type 5 is floating
    // point.
    const bool grey = SamplesPerPixel == 1 && DataStorageType >= 1 && DataStorageType <= 5 &&
                      DataStorageType != 3;
    const bool colour = SamplesPerPixel == 3 && (DataStorageType == 1 || DataStorageType == 2);
    if (!grey && !colour)
      throw EViffError("VIFF images of " + std::to_string(SamplesPerPixel) +
                       " bands of storage type " + std::to_string(DataStorageType) +
                       " cannot be read");
    const uint64_t bytes = BitsPerSample / 8;
    const uint64_t plane = static_cast<uint64_t>(width) * height;
    const uint64_t total = plane * SamplesPerPixel * bytes;
    const uint64_t mapBytes = static_cast<uint64_t>(mapBands) * mapEntries;
    // The samples lie in the stream: a larger image cannot be there.
    if (mapBytes + total > static_cast<uint64_t>(std::max<int64_t>(0, aMS.Size() - aMS.Position())))
      throw EViffError("The VIFF file ends before its pixel data");
    std::string map(mapBytes, '\0');
    aMS.ReadBuffer(map.data(), static_cast<int64_t>(mapBytes));
    std::string in(total, '\0');
    aMS.ReadBuffer(in.data(), static_cast<int64_t>(total));
    if (mapBands != 0) {
      theStream = MemoryStream(MappedPixels(in, map, mapBands, mapEntries));
      // From here the field describes the pixels in theStream, not the single index band of the
      // file.
      SamplesPerPixel = mapBands;
      return true;
    }
    // A single band needs no interleaving, and bytes or little-endian samples need no swapping, so
    // the buffer is handed over as read.
    if (SamplesPerPixel == 1 && (bytes == 1 || LE)) {
      theStream = MemoryStream(std::move(in));
      return true;
    }
    std::string out(total, '\0');
    for (int32_t band = 0; band < SamplesPerPixel; ++band) {
      // Colour is written blue, green, red: band 2 first.
      const int32_t outBand = SamplesPerPixel == 3 ? 2 - band : band;
      // Each band is read in one run and spread over the output pixels. With 100 pixels of 16
      // bits, band 1 starts at byte 200 and fills bytes 2 and 3 of every 6-byte pixel. Big-endian
      // samples have their bytes reversed on the way.
      const char* src = &in[band * plane * bytes];
      char* dst = &out[outBand * bytes];
      const uint64_t step = SamplesPerPixel * bytes;
      for (uint64_t p = 0; p < plane; ++p, src += bytes, dst += step)
        for (uint64_t b = 0; b < bytes; ++b) dst[b] = LE ? src[b] : src[bytes - 1 - b];
    }
    theStream = MemoryStream(std::move(out));
    return true;
  } catch (const std::exception& e) {
    // theStream is assigned just before each successful return, so a failure keeps its earlier
    // content, although header fields may already have changed.
    errorText = e.what();
    return false;
  }
}

bool TViffImage::BuildStream(const MemoryStream& aMS, int32_t dx, int32_t dy)
{
  if (dx < 0 || dy < 0) return false;
  // Header fields not set below stay zero, which LoadFromStream reads as uncompressed and without
  // a colour map.
  std::string file(HeaderSize, '\0');
  auto* h = reinterpret_cast<uint8_t*>(file.data());
  h[0] = 0xAB;
  h[1] = 1;
  // Marks the numbers as little endian, matching the order in which Store32 writes them.
  h[4] = 8;
  const float pixelSize = 0.001f;
  uint32_t sizeBits;
  std::memcpy(&sizeBits, &pixelSize, 4);
  Store32(h + 520, static_cast<uint32_t>(dx));
  Store32(h + 524, static_cast<uint32_t>(dy));
  Store32(h + 540, sizeBits);
  Store32(h + 544, sizeBits);
  Store32(h + 560, static_cast<uint32_t>(SamplesPerPixel));
  Store32(h + 564, static_cast<uint32_t>(DataStorageType));
  // The samples are appended unchanged. For LoadFromStream to read the result back, they must be
  // little endian and, with three bands, stored band after band.
  file += aMS.Bytes();
  theStream = MemoryStream(std::move(file));
  // LoadFromStream starts at the current position, so the stream must be rewound before it is read
  // back.
  theStream.Seek(0, SeekOrigin::End);
  return true;
}
