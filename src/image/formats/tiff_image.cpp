#include "image/formats/tiff_image.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "image/formats/tiff_bytes.h"

namespace {

using ETiffError = ETiffBytesError;

// The file's numbers, and numbers of a strip field's size.
class TTiffFile : public TTiffBytes {
public:
  TTiffFile(std::string_view data, bool le) : TTiffBytes(data, le, "The file ends before its data")
  {}
  // A number of `size` bytes (1, 2 or 4) at p.
  uint32_t Number(const uint8_t* p, uint32_t size) const
  {
    switch (size) {
      case 1: return p[0];
      case 2: return U16(p);
      case 4: return U32(p);
      default: throw ETiffError("A strip field has a type longer than four bytes");
    }
  }
};

std::string CompressionName(int32_t c)
{
  switch (c) {
    case 2: return "CCITT Huffman";
    case 3: return "CCITT Group 3";
    case 4: return "CCITT Group 4";
    case 5: return "LZW";
    case 6:
    case 7: return "JPEG";
    case 8:
    case 32946: return "Deflate";
    case 32773: return "PackBits";
    default: return "compression " + std::to_string(c);
  }
}

std::string PhotometricName(int32_t p)
{
  switch (p) {
    case 4: return "transparency mask";
    case 6: return "YCbCr";
    case 8: return "CIE L*a*b*";
    default: return "photometric interpretation " + std::to_string(p);
  }
}

// Where the array of an entry's values lies: in its own value field when it fits.
uint64_t ValuesOffset(const TDirEntry& e, uint64_t entryOffset)
{
  return static_cast<uint64_t>(e._Count) * TiffTypeSize(e._Type) <= 4 ? entryOffset + 8 : e._Value;
}

struct TLayout {
  uint32_t bytesPerSample = 1;
  uint32_t samplesInFile = 1;  // with the extra samples
  uint32_t PixelBytes() const { return bytesPerSample * samplesInFile; }
};

// The source position (column, row) of displayed pixel (x, y) for each orientation.
void SourceOf(int32_t orientation, uint32_t w, uint32_t h, uint32_t x, uint32_t y, uint32_t& sx,
              uint32_t& sy)
{
  switch (orientation) {
    case 2: sx = w - 1 - x, sy = y; break;
    case 3: sx = w - 1 - x, sy = h - 1 - y; break;
    case 4: sx = x, sy = h - 1 - y; break;
    case 5: sx = y, sy = x; break;
    case 6: sx = y, sy = h - 1 - x; break;
    case 7: sx = w - 1 - y, sy = h - 1 - x; break;
    case 8: sx = w - 1 - y, sy = x; break;
    default: sx = x, sy = y; break;
  }
}

}  // namespace

uint32_t TiffTypeSize(uint16_t type)
{
  switch (type) {
    case 1:
    case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    case 5: return 8;
    default: return 0;
  }
}

bool TTiffImage::LoadFromStream(Stream& aMS)
{
  errorText.clear();
  try {
    MemoryStream whole;
    aMS.SetPosition(0);
    whole.LoadFromStream(aMS);
    const std::string_view data = whole.Bytes();
    if (data.size() < 8 || !(data.starts_with("II") || data.starts_with("MM")))
      throw ETiffError("Not a TIFF file");
    LE = data[0] == 'I';
    const TTiffFile file(data, LE);
    const uint32_t ifd = file.U32(file.At(4, 4));
    if (ifd >= 0x80000000u) throw ETiffError("The directory offset is out of range");
    const uint16_t count = file.U16(file.At(ifd, 2));
    if (count == 0) throw ETiffError("The image directory is empty");
    file.At(ifd + 2, 12ull * count);

    const TDirEntry* bitsEntry = nullptr;
    uint64_t bitsEntryOffset = 0;
    const TDirEntry* offsetsEntry = nullptr;
    uint64_t offsetsEntryOffset = 0;
    uint32_t extraSamples = 0;
    int32_t sampleFormat = 1;
    bool tiled = false;
    std::vector<TDirEntry> entries(count);
    for (uint16_t i = 0; i < count; ++i) {
      const uint64_t at = ifd + 2 + 12ull * i;
      const uint8_t* p = file.At(at, 12);
      TDirEntry& e = entries[i];
      e = file.Entry(p);
      if (e._Count >= 0x80000000u || e._Value >= 0x80000000u)
        throw ETiffError("A directory entry is out of range");
      const uint32_t value = file.Value(e);
      switch (e._Tag) {
        case 256: width = value; break;
        case 257: height = value; break;
        case 258: bitsEntry = &e, bitsEntryOffset = at; break;
        case 259: Compression = static_cast<int32_t>(value); break;
        case 262: Photometric = static_cast<int32_t>(value); break;
        case 273: offsetsEntry = &e, offsetsEntryOffset = at; break;
        case 274: Orientation = static_cast<int32_t>(value); break;
        case 277:
          if (value > 65535) throw ETiffError("Too many samples per pixel");
          SamplesPerPixel = static_cast<uint16_t>(value);
          break;
        case 278: RowsPerStrip = value; break;
        case 284: PlanarConfiguration = static_cast<int32_t>(value); break;
        case 320: ColorMapOffset = value; break;
        case 322:
        case 323:
        case 324:
        case 325: tiled = true; break;
        case 338: extraSamples = e._Count; break;
        case 339: sampleFormat = static_cast<int32_t>(value); break;
        default: break;
      }
    }
    if (Photometric > 3 && Photometric != 5)
      throw ETiffError("TIFF images in " + PhotometricName(Photometric) + " cannot be read");
    if (Compression != 1)
      throw ETiffError(CompressionName(Compression) + " compressed TIFF images cannot be read");
    if (tiled) throw ETiffError("Tiled TIFF images cannot be read");
    if (Photometric == 3 && ColorMapOffset == 0)
      throw ETiffError("The palette image has no colour map");
    if (sampleFormat != 1)
      throw ETiffError(std::string(sampleFormat == 3 ? "Floating-point" : "Signed") +
                       " TIFF samples cannot be read");
    if (PlanarConfiguration != 1 && PlanarConfiguration != 2)
      throw ETiffError("The planar configuration is invalid");
    if (Orientation < 1 || Orientation > 8) Orientation = 1;

    TLayout layout;
    if (extraSamples > SamplesPerPixel) throw ETiffError("More extra samples than samples");
    layout.samplesInFile = SamplesPerPixel;
    SamplesPerPixel = static_cast<uint16_t>(SamplesPerPixel - extraSamples);
    // Without the tag a sample has one bit, as TIFF 6.0 sets the default.
    if (bitsEntry) {
      if (bitsEntry->_Count == 0) throw ETiffError("BitsPerSample has no values");
      const uint64_t start = ValuesOffset(*bitsEntry, bitsEntryOffset);
      const uint8_t* p = file.At(start, 2ull * bitsEntry->_Count);
      BitPerSample.resize(bitsEntry->_Count);
      for (uint32_t j = 0; j < bitsEntry->_Count; ++j) BitPerSample[j] = file.U16(p + 2 * j);
      for (uint16_t b : BitPerSample)
        if (b != BitPerSample[0]) throw ETiffError("Samples of different sizes cannot be read");
    }
    if (BitPerSample[0] != 8 && BitPerSample[0] != 16)
      throw ETiffError(std::to_string(BitPerSample[0]) + "-bit TIFF samples cannot be read");
    layout.bytesPerSample = BitPerSample[0] / 8;
    if (SamplesPerPixel == 0) throw ETiffError("The image has no samples");
    if ((Photometric == 2 && SamplesPerPixel < 3) || (Photometric == 5 && SamplesPerPixel < 4) ||
        (Photometric == 3 && SamplesPerPixel != 1))
      throw ETiffError("The samples per pixel do not fit the photometric interpretation");
    if (Photometric == 5 && layout.bytesPerSample != 1)
      throw ETiffError("16-bit CMYK TIFF images cannot be read");
    if (!offsetsEntry) throw ETiffError("The image has no strips");
    if (width == 0 || height == 0) throw ETiffError("The image has no pixels");
    const uint64_t pixelBytes = layout.PixelBytes();
    const uint64_t rasterBytes = static_cast<uint64_t>(width) * height * pixelBytes;
    // Uncompressed pixels lie in the file: a larger raster cannot be there.
    if (rasterBytes > file.Size()) throw ETiffError("The file is smaller than its image");

    const uint32_t b = layout.bytesPerSample;
    const uint32_t paletteSize = 1u << (BitPerSample[0] % 32);
    if (Photometric == 3) {
      const uint8_t* p = file.At(ColorMapOffset, 6ull * paletteSize);
      ColorMapArray.resize(3ull * paletteSize);
      for (uint64_t j = 0; j < ColorMapArray.size(); ++j) ColorMapArray[j] = file.U16(p + 2 * j);
    }

    // Gather the raster as stored: rows of pixels, or one plane per sample.
    const uint32_t planes = PlanarConfiguration == 2 ? layout.samplesInFile : 1;
    const uint64_t rowBytes = static_cast<uint64_t>(width) * (planes == 1 ? pixelBytes : b);
    NStrips = offsetsEntry->_Count;
    const uint32_t offsetSize = TiffTypeSize(offsetsEntry->_Type);
    if (offsetSize == 0) throw ETiffError("The strip offsets have an invalid type");
    const uint8_t* offsets = file.At(ValuesOffset(*offsetsEntry, offsetsEntryOffset),
                                     static_cast<uint64_t>(NStrips) * offsetSize);
    const uint32_t rowsPerStrip = std::max<uint32_t>(1, std::min(RowsPerStrip, height));
    const uint64_t stripsPerPlane =
        (height + static_cast<uint64_t>(rowsPerStrip) - 1) / rowsPerStrip;
    if (NStrips < stripsPerPlane * planes) throw ETiffError("The image has too few strips");
    std::string raster(rasterBytes, '\0');
    for (uint32_t plane = 0; plane < planes; ++plane)
      for (uint64_t s = 0; s < stripsPerPlane; ++s) {
        const uint64_t strip = plane * stripsPerPlane + s;
        const uint32_t offset = file.Number(offsets + strip * offsetSize, offsetSize);
        const uint64_t firstRow = s * rowsPerStrip;
        const uint64_t rows = std::min<uint64_t>(rowsPerStrip, height - firstRow);
        const uint8_t* src = file.At(offset, rows * rowBytes);
        std::memcpy(&raster[(plane * height + firstRow) * rowBytes], src, rows * rowBytes);
      }

    // The sample c of stored pixel (x, y).
    auto sample = [&](uint32_t x, uint32_t y, uint32_t c) -> uint32_t {
      const uint64_t index = planes == 1
                                 ? (static_cast<uint64_t>(y) * width + x) * pixelBytes + c * b
                                 : ((static_cast<uint64_t>(c) * height + y) * width + x) * b;
      const auto* p = reinterpret_cast<const uint8_t*>(raster.data()) + index;
      return b == 1 ? p[0] : file.U16(p);
    };
    const bool colour = Photometric >= 2;
    const uint32_t outSamples = colour ? 3 : 1;
    const bool swapsSides = Orientation >= 5;
    const uint32_t outWidth = swapsSides ? height : width;
    const uint32_t outHeight = swapsSides ? width : height;
    std::string out(static_cast<uint64_t>(outWidth) * outHeight * outSamples * b, '\0');
    uint64_t o = 0;
    auto put = [&](uint32_t v) {
      out[o++] = static_cast<char>(v & 0xFF);
      if (b == 2) out[o++] = static_cast<char>(v >> 8);
    };
    const uint32_t top = b == 1 ? 255 : 65535;
    for (uint32_t y = 0; y < outHeight; ++y)
      for (uint32_t x = 0; x < outWidth; ++x) {
        uint32_t sx, sy;
        SourceOf(Orientation, width, height, x, y, sx, sy);
        switch (Photometric) {
          case 0: put(top - sample(sx, sy, 0)); break;
          case 1: put(sample(sx, sy, 0)); break;
          case 2:
            for (int c = 2; c >= 0; --c) put(sample(sx, sy, c));
            break;
          case 3: {
            const uint32_t index = sample(sx, sy, 0);
            if (index >= paletteSize) throw ETiffError("A palette index is out of range");
            // 8-bit output keeps the high byte of the 16-bit colour map entries.
            for (int c = 2; c >= 0; --c) {
              const uint16_t entry = ColorMapArray[c * paletteSize + index];
              put(b == 1 ? entry >> 8 : entry);
            }
            break;
          }
          default: {
            const double k = 255.0 - sample(sx, sy, 3);
            for (int c = 2; c >= 0; --c)
              put(static_cast<uint32_t>(std::nearbyint((255.0 - sample(sx, sy, c)) * k / 255.0)));
            break;
          }
        }
      }
    width = outWidth;
    height = outHeight;
    // Grey pixels keep their first sample only, colour pixels three.
    SamplesPerPixel = static_cast<uint16_t>(outSamples);
    theStream = MemoryStream(std::move(out));
    return true;
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
}
