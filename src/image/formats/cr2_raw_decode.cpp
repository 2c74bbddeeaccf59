/*
 * Decodes a lossless-JPEG stream into a colour-filter mosaic in three stages. The marker reader
 * collects the frame size, the Huffman tables and the start of the entropy-coded data. The sample
 * loop then rebuilds every value from its predictor into one flat array in stream order. Last,
 * that array is dealt out to mosaic positions, either row by row or slice by slice.
 */
#include "image/formats/cr2_raw.h"
#include "image/formats/jpeg_entropy.h"

namespace {

struct TRawFrame {
  int32_t precision = 0;
  int32_t lines = 0;
  int32_t samplesPerLine = 0;
  std::vector<int32_t> tables;  // Huffman table of each scan component
  size_t dataStart = 0;
};

class TRawMarkers {
public:
  explicit TRawMarkers(std::string_view data) : data_(data) {}

  // Walks the marker segments up to the first scan header and returns there, so the frame header
  // and the tables must come before it. The tables go to the caller, and the frame refers to them
  // by index.
  TRawFrame Read(std::vector<THuffmanTable>& tables)
  {
    if (Byte() != 0xFF || Byte() != 0xD8)
      throw EJpegError("The raw data do not start a JPEG image");
    TRawFrame f;
    int32_t frameComponents = 0;
    for (;;) {
      if (Byte() != 0xFF) throw EJpegError("A marker is missing in the raw data");
      uint8_t code = Byte();
      while (code == 0xFF) code = Byte();
      // These markers carry no length field, so reading one would misinterpret the bytes that
      // follow.
      if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;
      if (code == 0xD9) throw EJpegError("The raw image ends before its scan");
      const size_t lengthAt = pos_;
      const uint32_t length = Word();
      // The length counts its own two bytes, hence the minimum of 2 and the measuring from
      // lengthAt: a length of 20 found at 100 ends the segment at 120.
      if (length < 2 || length > data_.size() - lengthAt)
        throw EJpegError("A raw data segment is cut short");
      const size_t end = lengthAt + length;
      if (code == 0xC3) {
        f.precision = Byte();
        f.lines = Word();
        f.samplesPerLine = Word();
        frameComponents = Byte();
        if (f.precision < 2 || f.precision > 16 || f.lines == 0 || f.samplesPerLine == 0 ||
            frameComponents == 0)
          throw EJpegError("The raw frame header is invalid");
      } else if (code == 0xC4) {
        // A table segment replaces all tables; they are numbered in definition order.
        tables.clear();
        while (pos_ < end) {
          Byte();
          std::array<uint8_t, 17> counts{};
          size_t total = 0;
          for (int i = 1; i <= 16; ++i) total += counts[i] = Byte();
          if (total > 17) throw EJpegError("A raw Huffman table holds too many codes");
          std::vector<uint8_t> symbols(total);
          // A category is the number of difference bits, which cannot exceed 16.
          for (uint8_t& s : symbols)
            if ((s = Byte()) > 16)
              throw EJpegError("A raw Huffman table holds an invalid category");
          tables.emplace_back().Build(counts, std::move(symbols));
        }
      } else if (code == 0xDA) {
        if (frameComponents == 0) throw EJpegError("The raw scan comes before the frame header");
        const int32_t count = Byte();
        if (count != frameComponents)
          throw EJpegError("The raw scan does not hold every component");
        for (int32_t c = 0; c < count; ++c) {
          Byte();
          // The table selector sits in the high four bits: 0x10 selects table 1.
          const int32_t table = Byte() >> 4;
          if (table >= static_cast<int32_t>(tables.size()))
            throw EJpegError("A raw scan table is missing");
          f.tables.push_back(table);
        }
        // Jumps over the rest of the scan header, whose remaining parameters are not read.
        f.dataStart = end;
        return f;
      }
      // Also steps over segments that no branch above handles.
      pos_ = end;
    }
  }

private:
  uint8_t Byte()
  {
    if (pos_ >= data_.size()) throw EJpegError("The raw data end inside their headers");
    return static_cast<uint8_t>(data_[pos_++]);
  }
  uint32_t Word()
  {
    // Read in its own statement because the order of two Byte calls within one expression would
    // not be fixed.
    const uint32_t high = Byte();
    return (high << 8) | Byte();
  }

  std::string_view data_;
  size_t pos_ = 0;
};

}  // namespace

void DecodeRawImage(std::string_view jpeg, const TCR2Slices& slices, T2D_RGB16data& mosaic,
                    int32_t& bits)
{
  std::vector<THuffmanTable> tables;
  const TRawFrame f = TRawMarkers(jpeg).Read(tables);
  const int32_t components = static_cast<int32_t>(f.tables.size());
  const int64_t rowLength = int64_t{components} * f.samplesPerLine;
  if (rowLength > 65535) throw EJpegError("The raw rows are too long");
  const int64_t total = rowLength * f.lines;
  // Every sample takes at least one bit of the data.
  if (total > 8 * static_cast<int64_t>(jpeg.size() - f.dataStart) + 8)
    throw EJpegError("The raw image is larger than its data");

  // Components interleave sample by sample; the first samples of a row are predicted
  // from the first samples of the row above.
  std::vector<uint16_t> samples(total);
  // The first row starts from half the value range, 8192 at 14 bits.
  std::vector<uint16_t> predictor(components, static_cast<uint16_t>(1u << (f.precision - 1)));
  TBitReader reader(jpeg, f.dataStart);
  for (int64_t n = 0; n < total; ++n) {
    const int32_t c = static_cast<int32_t>(n % components);
    const int32_t diff = DecodeDifference(reader, tables[f.tables[c]]);
    // The cast wraps modulo 2^16, so 65535 plus 1 gives 0.
    predictor[c] = static_cast<uint16_t>(predictor[c] + diff);
    samples[n] = predictor[c];
    // At the end of a row the predictors return to that row's first samples. With two components
    // and a row length of 4, n = 3 reloads samples 0 and 1.
    if ((n + 1) % rowLength == 0)
      for (int32_t k = 0; k < components; ++k) predictor[k] = samples[n + 1 - rowLength + k];
  }
  // Checked once after the loop, so samples decoded past the end are discarded with the whole
  // image.
  if (reader.Overrun()) throw EJpegError("The raw data end before the last sample");

  const int32_t width = static_cast<int32_t>(rowLength);
  mosaic.assign(f.lines, std::vector<RGBTriple16>(width));
  auto place = [&](int32_t r, int32_t c, uint16_t v) {
    RGBTriple16& e = mosaic[r][c];
    if (r % 2 == 0 && c % 2 == 0)
      e.red = v;
    else if (r % 2 == 1 && c % 2 == 1)
      e.blue = v;
    else
      e.green = v;
  };
  int64_t k = 0;
  if (slices.count == 0) {
    for (int32_t r = 0; r < f.lines; ++r)
      for (int32_t c = 0; c < width; ++c) place(r, c, samples[k++]);
  } else {
    if (slices.count < 0 || slices.size1 <= 0 || slices.size2 <= 0)
      throw EJpegError("The slice description is invalid");
    // The inclusive bound adds the final slice of size2. With count 2, size1 100 and size2 120,
    // the slices start at columns 0, 100 and 200 and need a row of 320. Each slice is filled over
    // the full height before the next begins.
    for (int32_t m = 0; m <= slices.count; ++m) {
      const int64_t first = int64_t{m} * slices.size1;
      const int32_t sliceWidth = m < slices.count ? slices.size1 : slices.size2;
      if (first + sliceWidth > width) throw EJpegError("The slices are wider than the raw rows");
      for (int32_t r = 0; r < f.lines; ++r)
        for (int32_t c = 0; c < sliceWidth; ++c) {
          if (k >= total) throw EJpegError("The slices hold more samples than the raw image");
          place(r, static_cast<int32_t>(first + c), samples[k++]);
        }
    }
  }
  // Set last, so bits keeps its old value when decoding throws.
  bits = f.precision;
}
