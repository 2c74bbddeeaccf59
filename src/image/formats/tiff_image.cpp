/*
 * Decodes a TIFF image in one pass over bytes held in memory. Read collects the directory's tags,
 * refuses what it cannot decode, and notes where each stored row begins; TRowConverter then turns
 * one row at a time into output pixels, which are appended to a single buffer and finally turned
 * to the displayed orientation. The noted rows point into the caller's bytes, so these must stay
 * alive until Read returns. Every refusal is an exception that the load methods turn into
 * errorText and a false result.
 */
#include "image/formats/tiff_image.h"

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "framework/files/large_buffer.h"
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
    // Sizes come from TiffTypeSize: RATIONAL gives 8 and ends in the default case, while Read
    // refuses size 0 before it gets here.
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
  // One SHORT takes 2 bytes and lies in the field, 8 bytes into the entry; three SHORTs take 6
  // bytes, so _Value is their file offset. A type of unknown size counts as 0 bytes and therefore
  // as lying in the field.
  return static_cast<uint64_t>(e._Count) * TiffTypeSize(e._Type) <= 4 ? entryOffset + 8 : e._Value;
}

struct TLayout {
  uint32_t bytesPerSample = 1;
  uint32_t samplesInFile = 1;  // with the extra samples
  uint32_t PixelBytes() const { return bytesPerSample * samplesInFile; }
};

// Bytes with their bit order reversed (FillOrder 2: the first pixel bit in the lowest).
constexpr std::array<uint8_t, 256> ReversedBits()
{
  std::array<uint8_t, 256> table{};
  // Bit n moves to bit 7 - n: 6 (bits 1 and 2) becomes 0x40 | 0x20 = 0x60.
  for (int v = 0; v < 256; ++v)
    for (int bit = 0; bit < 8; ++bit)
      if (v & (1 << bit)) table[v] |= static_cast<uint8_t>(0x80 >> bit);
  return table;
}

// The stored rows of the image and how one becomes a row of output pixels.
struct TRowConverter {
  int32_t photometric = 1;
  uint32_t width = 0;
  uint32_t bytesPerSample = 1;
  uint32_t pixelBytes = 1;  // chunky: bytes of one stored pixel
  uint32_t planes = 1;  // 1 chunky, else one plane per sample
  bool reversedBits = false;
  bool littleEndian = true;
  // Borrowed pointers into the file's bytes. Read has checked the full length of each row, so the
  // conversion does no bounds checks of its own.
  std::vector<const uint8_t*> rows;  // stored row (plane * height + y)
  uint32_t height = 0;
  const std::vector<uint16_t>* colourMap = nullptr;
  uint32_t paletteSize = 0;
  // Mutable because Convert is const. Read must size it before the first Convert when reversedBits
  // is set; each call overwrites what the one before left here.
  mutable std::vector<uint8_t> scratch;  // bit-reversed copies of the rows

  // Converts stored row y into width output pixels (Out: uint8_t or uint16_t): the
  // stored row itself when it is already in the output's layout, else the row written
  // at out.
  template <typename Out>
  const uint8_t* Convert(uint32_t y, Out* out) const;

private:
  // The first byte of sample c of the row's first pixel, and the step between pixels.
  const uint8_t* Channel(uint32_t y, uint32_t c) const;
  // In a chunky row the next value of the same sample is a whole pixel away, extra samples
  // included; in a plane it is the very next sample.
  uint32_t Step() const { return planes == 1 ? pixelBytes : bytesPerSample; }
};

const uint8_t* TRowConverter::Channel(uint32_t y, uint32_t c) const
{
  const uint32_t plane = planes == 1 ? 0 : c;
  const uint8_t* row = rows[static_cast<uint64_t>(plane) * height + y];
  const uint64_t rowBytes = static_cast<uint64_t>(width) * Step();
  if (reversedBits) {
    static constexpr std::array<uint8_t, 256> reversed = ReversedBits();
    // Each plane gets its own slot, since the CMYK case holds pointers to four channels at once. A
    // chunky row uses one slot for all channels: copying it again writes the same bytes, so
    // pointers returned earlier stay good.
    uint8_t* copy = scratch.data() + (planes == 1 ? 0 : c * rowBytes);
    for (uint64_t i = 0; i < rowBytes; ++i) copy[i] = reversed[row[i]];
    row = copy;
  }
  return planes == 1 ? row + c * bytesPerSample : row;
}

template <typename Out>
const uint8_t* TRowConverter::Convert(uint32_t y, Out* out) const
{
  const uint32_t step = Step();
  // Samples are loaded in the host's order, so on a little-endian host only 16-bit samples of a
  // big-endian file need their bytes exchanged.
  const bool swapped = sizeof(Out) == 2 && !littleEndian;
  auto load = [&](const uint8_t* p) -> uint32_t {
    if constexpr (sizeof(Out) == 1) {
      return p[0];
    } else {
      uint16_t v;
      // The copy avoids a 16-bit read through p, which may be an odd address because strips can
      // start at any offset.
      std::memcpy(&v, p, 2);
      return swapped ? static_cast<uint16_t>((v >> 8) | (v << 8)) : v;
    }
  };
  constexpr uint32_t top = sizeof(Out) == 1 ? 255 : 65535;
  switch (photometric) {
    case 0:
    case 1: {
      const uint8_t* p = Channel(y, 0);
      // Nothing to change: no inversion, no extra samples to skip and no byte order to fix. The
      // result then points into the file or into scratch rather than at out, so callers must use
      // the returned pointer and not their own buffer.
      if (photometric == 1 && step == sizeof(Out) && !swapped) return p;
      if (photometric == 1) {
        for (uint32_t x = 0; x < width; ++x) out[x] = static_cast<Out>(load(p + x * step));
      } else {
        // In photometric 0 the value zero is white, so the scale is flipped: an 8-bit 10 becomes
        // 245.
        for (uint32_t x = 0; x < width; ++x) out[x] = static_cast<Out>(top - load(p + x * step));
      }
      break;
    }
    case 2:
      // Sample 0 is red and goes to position 2 of the output pixel, sample 2 is blue and goes to
      // position 0. Samples after the third are never read.
      for (uint32_t c = 0; c < 3; ++c) {
        const uint8_t* p = Channel(y, c);
        for (uint32_t x = 0; x < width; ++x)
          out[3 * x + 2 - c] = static_cast<Out>(load(p + x * step));
      }
      break;
    case 3: {
      const uint8_t* p = Channel(y, 0);
      const uint16_t* map = colourMap->data();
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t index = load(p + x * step);
        if (index >= paletteSize) throw ETiffError("A palette index is out of range");
        // 8-bit output keeps the high byte of the 16-bit colour map entries.
        for (uint32_t c = 0; c < 3; ++c) {
          // The map holds whole colour tables one after another: for 8-bit indices, index 5 takes
          // its red from entry 5, green from 261 and blue from 517.
          const uint16_t entry = map[c * paletteSize + index];
          out[3 * x + 2 - c] = static_cast<Out>(sizeof(Out) == 1 ? entry >> 8 : entry);
        }
      }
      break;
    }
    default: {
      // Only photometric 5 gets here, because Read refuses the other values above 3. Read also
      // makes sure of at least four samples, which the four Channel calls rely on.
      const uint8_t* channel[4] = {Channel(y, 0), Channel(y, 1), Channel(y, 2), Channel(y, 3)};
      for (uint32_t x = 0; x < width; ++x) {
        // Ink values are turned into light and scaled by what black lets through: cyan 55 with
        // black 155 gives 200 * 100 / 255 = 78.4, stored as red 78. The constant 255 holds for
        // 8-bit samples only, which is why Read refuses 16-bit CMYK.
        const double k = 255.0 - load(channel[3] + x * step);
        for (uint32_t c = 0; c < 3; ++c)
          out[3 * x + 2 - c] =
              static_cast<Out>(std::nearbyint((255.0 - load(channel[c] + x * step)) * k / 255.0));
      }
      break;
    }
  }
  return reinterpret_cast<const uint8_t*>(out);
}

// The values of a SHORT entry (in its value field when they fit).
std::vector<uint16_t> ShortValues(const TTiffFile& file, const TDirEntry& e, uint64_t entryOffset)
{
  // The range is checked before the vector is allocated, so a huge count in a short file throws
  // instead of claiming memory for it.
  const uint8_t* p = file.At(ValuesOffset(e, entryOffset), 2ull * e._Count);
  std::vector<uint16_t> values(e._Count);
  for (uint32_t j = 0; j < e._Count; ++j) values[j] = file.U16(p + 2 * j);
  return values;
}

// The source position (column, row) of displayed pixel (x, y) for each orientation.
void SourceOf(int32_t orientation, uint32_t w, uint32_t h, uint32_t x, uint32_t y, uint32_t& sx,
              uint32_t& sy)
{
  // w and h are the stored sides. For orientations 5 to 8 the displayed image is h wide and w
  // high, so x runs below h and y below w. With w = 4, h = 2 and orientation 6, displayed (0, 0)
  // comes from stored (0, 1), the start of the last row.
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
  // A memory stream is read in place; any other stream is read into memory first.
  if (const auto* memory = dynamic_cast<const MemoryStream*>(&aMS))
    return LoadFromBytes(memory->Bytes());
  // Must live until LoadFromBytes returns, as the reader works on a view of its bytes.
  MemoryStream whole;
  try {
    aMS.SetPosition(0);
    whole.LoadFromStream(aMS);
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
  return LoadFromBytes(whole.Bytes());
}

bool TTiffImage::LoadFromBytes(std::string_view data)
{
  errorText.clear();
  // Read replaces theStream in its last statement, so a failed load leaves the earlier pixels
  // there, while the tag fields may already hold values of the refused file.
  try {
    Read(data);
    return true;
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
}

void TTiffImage::Read(std::string_view data)
{
  // The size test comes first, so the eight header bytes exist before any of them is looked at.
  if (data.size() < 8 || !(data.starts_with("II") || data.starts_with("MM")))
    throw ETiffError("Not a TIFF file");
  LE = data[0] == 'I';
  const TTiffFile file(data, LE);
  // Only 43 is singled out here; any other version number goes on as a classic TIFF with 32-bit
  // offsets.
  if (file.U16(file.At(2, 2)) == 43)
    throw ETiffError("BigTIFF files (with 64-bit offsets) cannot be read");
  const uint32_t ifd = file.U32(file.At(4, 4));
  // The sums ifd + 2 below are made in 32 bits; this limit keeps them from wrapping around.
  if (ifd >= 0x80000000u) throw ETiffError("The directory offset is out of range");
  const uint16_t count = file.U16(file.At(ifd, 2));
  if (count == 0) throw ETiffError("The image directory is empty");
  // Called only for its exception: the whole directory must lie in the file before the entries are
  // allocated.
  file.At(ifd + 2, 12ull * count);

  // Sized once and never resized, because the pointers below and the index computed in entryOffset
  // depend on the elements staying where they are.
  std::vector<TDirEntry> entries(count);
  // Recovers an entry's file position from its index: with the directory at 8, the entry with
  // index 2 lies at 8 + 2 + 24 = 34.
  auto entryOffset = [&](const TDirEntry* e) { return ifd + 2 + 12ull * (e - entries.data()); };
  const TDirEntry* bitsEntry = nullptr;
  const TDirEntry* offsetsEntry = nullptr;
  const TDirEntry* formatEntry = nullptr;
  const TDirEntry* mapEntry = nullptr;
  uint32_t extraSamples = 0;
  int32_t fillOrder = 1;
  bool tiled = false;
  for (uint16_t i = 0; i < count; ++i) {
    TDirEntry& e = entries[i];
    e = file.Entry(file.At(ifd + 2 + 12ull * i, 12));
    // Applies to every entry, known tag or not, and keeps the casts to int32_t below from turning
    // negative.
    if (e._Count >= 0x80000000u || e._Value >= 0x80000000u)
      throw ETiffError("A directory entry is out of range");
    const uint32_t value = file.Value(e);
    // Tags with a single value are taken at once; those that may hold arrays are only remembered,
    // and resolved after the loop. If a tag occurs twice, the later entry replaces the earlier
    // one.
    switch (e._Tag) {
      case 256: width = value; break;
      case 257: height = value; break;
      case 258: bitsEntry = &e; break;
      case 259: Compression = static_cast<int32_t>(value); break;
      case 262: Photometric = static_cast<int32_t>(value); break;
      case 266: fillOrder = static_cast<int32_t>(value); break;
      case 273: offsetsEntry = &e; break;
      case 274: Orientation = static_cast<int32_t>(value); break;
      case 277:
        // The field has 16 bits; a larger value would be cut off by the cast.
        if (value > 65535) throw ETiffError("Too many samples per pixel");
        SamplesPerPixel = static_cast<uint16_t>(value);
        break;
      case 278: RowsPerStrip = value; break;
      case 284: PlanarConfiguration = static_cast<int32_t>(value); break;
      case 320: mapEntry = &e; break;
      case 322:
      case 323:
      case 324:
      case 325: tiled = true; break;
      // The count of values is what matters, one for each extra sample; the values themselves are
      // not read.
      case 338: extraSamples = e._Count; break;
      case 339: formatEntry = &e; break;
      default: break;
    }
  }
  if (mapEntry)
    ColorMapOffset = static_cast<uint32_t>(ValuesOffset(*mapEntry, entryOffset(mapEntry)));
  if (Photometric > 3 && Photometric != 5)
    throw ETiffError("TIFF images in " + PhotometricName(Photometric) + " cannot be read");
  if (Compression != 1)
    throw ETiffError(CompressionName(Compression) + " compressed TIFF images cannot be read");
  if (tiled) throw ETiffError("Tiled TIFF images cannot be read");
  if (Photometric == 3 && !mapEntry) throw ETiffError("The palette image has no colour map");
  // SampleFormat holds one value per sample.
  if (formatEntry)
    for (uint16_t format : ShortValues(file, *formatEntry, entryOffset(formatEntry)))
      if (format != 1)
        throw ETiffError(std::string(format == 3   ? "Floating-point"
                                     : format == 2 ? "Signed"
                                                   : "Untyped") +
                         " TIFF samples cannot be read");
  if (PlanarConfiguration != 1 && PlanarConfiguration != 2)
    throw ETiffError("The planar configuration is invalid");
  if (fillOrder != 1 && fillOrder != 2) throw ETiffError("The fill order is invalid");
  // An orientation outside 1 to 8 is treated as upright rather than refused.
  if (Orientation < 1 || Orientation > 8) Orientation = 1;

  TLayout layout;
  if (extraSamples > SamplesPerPixel) throw ETiffError("More extra samples than samples");
  // The full count must be kept before the extras are taken off, because it sets the distance
  // between stored pixels. RGB with one extra sample has samplesInFile 4 and SamplesPerPixel 3.
  layout.samplesInFile = SamplesPerPixel;
  SamplesPerPixel = static_cast<uint16_t>(SamplesPerPixel - extraSamples);
  // Without the tag a sample has one bit, as TIFF 6.0 sets the default.
  if (bitsEntry) {
    // An empty list would leave no first element for the comparisons below.
    if (bitsEntry->_Count == 0) throw ETiffError("BitsPerSample has no values");
    BitPerSample = ShortValues(file, *bitsEntry, entryOffset(bitsEntry));
    for (uint16_t b : BitPerSample)
      if (b != BitPerSample[0]) throw ETiffError("Samples of different sizes cannot be read");
  }
  // BitPerSample starts out as a single 1, so a file without the tag is refused here as a 1-bit
  // image.
  if (BitPerSample[0] != 8 && BitPerSample[0] != 16)
    throw ETiffError(std::to_string(BitPerSample[0]) + "-bit TIFF samples cannot be read");
  layout.bytesPerSample = BitPerSample[0] / 8;
  if (SamplesPerPixel == 0) throw ETiffError("The image has no samples");
  // Counts are compared without the extra samples. Grey images may have more than one sample; just
  // the first is used.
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
  // Gives 256 entries for 8 bits and 65536 for 16. The remainder changes neither depth and keeps
  // the shift below the width of the type.
  const uint32_t paletteSize = 1u << (BitPerSample[0] % 32);
  if (Photometric == 3) {
    // For 8-bit indices this asks for 768 values, which take 1536 bytes. mapEntry cannot be null,
    // as a palette image without a map was refused above.
    if (mapEntry->_Count < 3ull * paletteSize) throw ETiffError("The colour map is too short");
    const uint8_t* p = file.At(ColorMapOffset, 6ull * paletteSize);
    ColorMapArray.resize(3ull * paletteSize);
    for (uint64_t j = 0; j < ColorMapArray.size(); ++j) ColorMapArray[j] = file.U16(p + 2 * j);
  }

  // Where each stored row lies: rows of pixels, or one plane per sample.
  TRowConverter rows;
  rows.photometric = Photometric;
  rows.width = width;
  rows.height = height;
  rows.bytesPerSample = b;
  rows.pixelBytes = static_cast<uint32_t>(pixelBytes);
  // Planes of extra samples are counted too: their strips must exist and are located, though
  // Convert does not read them.
  rows.planes = PlanarConfiguration == 2 ? layout.samplesInFile : 1;
  rows.reversedBits = fillOrder == 2;
  rows.littleEndian = LE;
  rows.colourMap = &ColorMapArray;
  rows.paletteSize = paletteSize;
  // Stored rows follow each other without padding: 100 pixels of 8-bit RGB take 300 bytes when
  // chunky and 100 in each plane.
  const uint64_t rowBytes = static_cast<uint64_t>(width) * (rows.planes == 1 ? pixelBytes : b);
  // Four slots are enough because Convert asks for no channel beyond the fourth.
  if (rows.reversedBits) rows.scratch.resize(rowBytes * std::min<uint32_t>(rows.planes, 4));
  NStrips = offsetsEntry->_Count;
  const uint32_t offsetSize = TiffTypeSize(offsetsEntry->_Type);
  if (offsetSize == 0) throw ETiffError("The strip offsets have an invalid type");
  const uint8_t* offsets = file.At(ValuesOffset(*offsetsEntry, entryOffset(offsetsEntry)),
                                   static_cast<uint64_t>(NStrips) * offsetSize);
  // A missing tag leaves the largest 32-bit number, which the image height cuts down to one strip
  // per plane. The lower limit of 1 keeps a stored zero out of the division below.
  const uint32_t rowsPerStrip = std::max<uint32_t>(1, std::min(RowsPerStrip, height));
  // Rounds up: 100 rows in strips of 32 give (100 + 32 - 1) / 32 = 4 strips, the last with 4 rows.
  const uint64_t stripsPerPlane = (height + static_cast<uint64_t>(rowsPerStrip) - 1) / rowsPerStrip;
  // Surplus strips are accepted and ignored.
  if (NStrips < stripsPerPlane * rows.planes) throw ETiffError("The image has too few strips");
  rows.rows.resize(static_cast<uint64_t>(rows.planes) * height);
  for (uint32_t plane = 0; plane < rows.planes; ++plane)
    for (uint64_t s = 0; s < stripsPerPlane; ++s) {
      // All strips of one plane come before those of the next: with 4 strips per plane, strip 1 of
      // plane 2 is entry 9.
      const uint64_t strip = plane * stripsPerPlane + s;
      const uint32_t offset = file.Number(offsets + strip * offsetSize, offsetSize);
      const uint64_t firstRow = s * rowsPerStrip;
      const uint64_t count = std::min<uint64_t>(rowsPerStrip, height - firstRow);
      // One check covers all rows of the strip. Its length is computed from the image size; the
      // file's own strip byte counts are not consulted.
      const uint8_t* strip0 = file.At(offset, count * rowBytes);
      for (uint64_t r = 0; r < count; ++r)
        rows.rows[plane * height + firstRow + r] = strip0 + r * rowBytes;
    }

  // Rows are converted whole into one row buffer (or taken as stored when they already
  // are in the output's layout) and appended: each output byte is written once. A
  // turned orientation is applied to that stored-order copy afterwards.
  const bool colour = Photometric >= 2;
  const uint32_t outSamples = colour ? 3 : 1;
  const uint64_t outPixelBytes = static_cast<uint64_t>(outSamples) * b;
  const uint64_t outRowBytes = width * outPixelBytes;
  std::string converted;
  ReserveLargeBuffer(converted, outRowBytes * height);
  // The argument only selects the output type; its value is not used. One row buffer serves all
  // rows, since append copies each result before the next Convert overwrites it.
  auto appendRows = [&]<typename Out>(Out) {
    std::vector<Out> row(static_cast<size_t>(width) * outSamples);
    for (uint32_t y = 0; y < height; ++y)
      converted.append(reinterpret_cast<const char*>(rows.Convert(y, row.data())), outRowBytes);
  };
  if (b == 1)
    appendRows(uint8_t{});
  else
    appendRows(uint16_t{});
  if (Orientation != 1) {
    // Orientations 5 to 8 exchange rows and columns, so the sides change places while the number
    // of bytes stays the same.
    const bool swapsSides = Orientation >= 5;
    const uint32_t outWidth = swapsSides ? height : width;
    const uint32_t outHeight = swapsSides ? width : height;
    std::string turned(converted.size(), '\0');
    char* to = turned.data();
    for (uint32_t y = 0; y < outHeight; ++y)
      for (uint32_t x = 0; x < outWidth; ++x, to += outPixelBytes) {
        uint32_t sx, sy;
        SourceOf(Orientation, width, height, x, y, sx, sy);
        // Moves a whole pixel of 1, 2, 3 or 6 bytes, so the order of samples and bytes inside it
        // is kept.
        std::memcpy(to, converted.data() + sy * outRowBytes + sx * outPixelBytes, outPixelBytes);
      }
    converted.swap(turned);
    // Changed only after the loop, because SourceOf needs the stored width and height throughout.
    width = outWidth;
    height = outHeight;
  }
  // Grey pixels keep their first sample only, colour pixels three.
  SamplesPerPixel = static_cast<uint16_t>(outSamples);
  theStream = MemoryStream(std::move(converted));
}
