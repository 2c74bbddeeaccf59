/*
 * Decodes a single-component lossless JPEG in two passes over the same bytes. The marker reader
 * walks the segments up to the first scan header, collecting the frame parameters and Huffman
 * tables; the scan decoder then rebuilds the samples line by line, each as a prediction from
 * decoded neighbours plus a coded difference. Faults travel as exceptions inside and become a
 * false or -1 result at the two public functions, which write their output only once everything is
 * decoded.
 */
#include "image/formats/lossless_jpeg.h"

#include "framework/files/streams.h"
#include "image/formats/jpeg_entropy.h"

namespace {

// Gathered from several segments: the frame header gives precision and size, the scan header the
// table, predictor and point transform. A restart interval of 0 means no restarts, and scanStart
// is the offset of the first entropy-coded byte.
struct TFrameHeader {
  int32_t precision = 0, height = 0, width = 0;
  int32_t table = 0, predictor = 0, pointTransform = 0, restartInterval = 0;
  size_t scanStart = 0;
};

class TMarkerReader {
public:
  explicit TMarkerReader(std::string_view data) : data_(data) {}

  // Returns at the first scan header, so a table or restart interval must be defined before it to
  // count. A later definition of the same table number replaces the earlier one.
  TFrameHeader Read(std::array<THuffmanTable, 4>& tables)
  {
    if (Byte() != 0xFF || Byte() != 0xD8)
      throw EJpegError("The stream does not start a JPEG image");
    TFrameHeader f;
    bool frame = false;
    for (;;) {
      if (Byte() != 0xFF) throw EJpegError("A marker is missing");
      uint8_t code = Byte();
      while (code == 0xFF) code = Byte();
      // These codes carry no length field, so reading one would take the next marker for a length.
      if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;
      if (code == 0xD9) throw EJpegError("The image ends before its scan");
      const uint32_t length = Word();
      // The length counts its own two bytes. Testing for less than 2 first keeps the unsigned
      // subtraction from wrapping round to a huge value.
      if (length < 2 || length - 2 > data_.size() - pos_)
        throw EJpegError("A segment is cut short");
      const size_t end = pos_ + length - 2;
      if (code == 0xC3) {
        f.precision = Byte();
        f.height = Word();
        f.width = Word();
        if (Byte() != 1) throw EJpegError("Lossless JPEG with several components cannot be read");
        if (f.precision < 2 || f.precision > 16 || f.width == 0 || f.height == 0)
          throw EJpegError("The frame header is invalid");
        frame = true;
      } else if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
        // C4, C8 and CC lie in the same range but are not frame headers, hence their exclusion.
        // The number shown counts from C0, so a baseline file reports type 0.
        throw EJpegError("Not a lossless JPEG image (frame type " + std::to_string(code - 0xC0) +
                         ")");
      } else if (code == 0xC4) {
        while (pos_ < end) ReadTable(tables);
      } else if (code == 0xDD) {
        f.restartInterval = Word();
      } else if (code == 0xDA) {
        if (!frame) throw EJpegError("The scan comes before the frame header");
        if (Byte() != 1) throw EJpegError("Lossless JPEG with several components cannot be read");
        Byte();
        f.table = Byte() >> 4;
        f.predictor = Byte();
        Byte();
        f.pointTransform = Byte() & 0x0F;
        if (f.predictor < 1 || f.predictor > 7) throw EJpegError("The predictor is invalid");
        // Keeps the shift for the initial prediction, precision - pointTransform - 1, from going
        // negative.
        if (f.pointTransform >= f.precision) throw EJpegError("The point transform is invalid");
        if (f.table > 3 || !tables[f.table].defined)
          throw EJpegError("The scan's Huffman table is missing");
        f.scanStart = end;
        return f;
      }
      // Continues at the declared end, which skips unknown segments whole and the component
      // parameters left unread in the frame header.
      pos_ = end;
    }
  }

private:
  uint8_t Byte()
  {
    if (pos_ >= data_.size()) throw EJpegError("The stream ends inside its headers");
    return static_cast<uint8_t>(data_[pos_++]);
  }
  uint32_t Word()
  {
    const uint32_t high = Byte();
    return (high << 8) | Byte();
  }
  void ReadTable(std::array<THuffmanTable, 4>& tables)
  {
    const uint8_t id = Byte();
    // Only the low four bits number the table; the high four, its class, are not examined.
    if ((id & 0x0F) > 3) throw EJpegError("A Huffman table number is invalid");
    std::array<uint8_t, 17> counts{};
    size_t total = 0;
    for (int i = 1; i <= 16; ++i) total += counts[i] = Byte();
    if (total > 17)
      throw EJpegError("A Huffman table holds more codes than lossless JPEG has categories");
    std::vector<uint8_t> symbols(total);
    for (uint8_t& s : symbols)
      if ((s = Byte()) > 16) throw EJpegError("A Huffman table holds an invalid category");
    tables[id & 0x0F].Build(counts, std::move(symbols));
  }

  std::string_view data_;
  size_t pos_ = 0;
};

[[gnu::always_inline]] inline uint16_t NextSample(TBitReader& bits, const THuffmanTable& table,
                                                  int32_t prediction)
{
  // The sum wraps modulo 65536, as lossless JPEG defines it: a prediction of 65535 plus a
  // difference of 1 gives 0.
  return static_cast<uint16_t>(prediction + DecodeDifference(bits, table));
}

// The samples after the first of a line below the first line of an interval, with the
// predictor fixed so that the loop holds no choice. Predictors 5 and 6 halve a signed
// difference rounding down (an arithmetic shift), as encoders compute them: halving
// toward zero would decode their odd negative differences one too high.
template <int Predictor>
void DecodeLine(TBitReader& bits, const THuffmanTable& table, uint16_t* row, const uint16_t* above,
                int32_t w)
{
  for (int32_t x = 1; x < w; ++x) {
    // Left, above and above left. row[0] must be decoded before the loop starts, since x = 1 reads
    // it.
    const int32_t ra = row[x - 1], rb = above[x], rc = above[x - 1];
    int32_t prediction;
    if constexpr (Predictor == 1) prediction = ra;
    if constexpr (Predictor == 2) prediction = rb;
    if constexpr (Predictor == 3) prediction = rc;
    if constexpr (Predictor == 4) prediction = ra + rb - rc;
    // With ra = 10, rb = 4 and rc = 7 the difference -3 shifts to -2, predicting 8; division would
    // give -1 and predict 9.
    if constexpr (Predictor == 5) prediction = ra + ((rb - rc) >> 1);
    if constexpr (Predictor == 6) prediction = rb + ((ra - rc) >> 1);
    if constexpr (Predictor == 7) prediction = (ra + rb) >> 1;
    row[x] = NextSample(bits, table, prediction);
  }
}

void DecodeScan(std::string_view data, const TFrameHeader& f, const THuffmanTable& table,
                std::vector<uint16_t>& samples)
{
  const int32_t w = f.width, h = f.height;
  if (f.restartInterval != 0 && f.restartInterval % w != 0)
    throw EJpegError("Restart intervals that are not whole lines cannot be read");
  const int32_t linesPerInterval = f.restartInterval ? f.restartInterval / w : h;
  // Half the range of the reduced samples: 12 bits without a point transform start from 2048.
  const int32_t initial = 1 << (f.precision - f.pointTransform - 1);
  TBitReader bits(data, f.scanStart);
  int restarts = 0;
  for (int32_t y = 0; y < h; ++y) {
    const bool firstLine = y % linesPerInterval == 0;
    if (firstLine && y > 0 && f.restartInterval) {
      // Restart markers are numbered 0 to 7 in turn, so the ninth is expected to carry 0 again. No
      // marker precedes the first interval.
      if (!bits.Restart(restarts++ % 8)) throw EJpegError("A restart marker is missing");
    }
    uint16_t* row = samples.data() + static_cast<size_t>(y) * w;
    if (firstLine) {
      // The first line of an interval predicts from the left only.
      row[0] = NextSample(bits, table, initial);
      for (int32_t x = 1; x < w; ++x) row[x] = NextSample(bits, table, row[x - 1]);
    } else {
      const uint16_t* above = row - w;
      // There is no left neighbour here, so the sample above predicts whatever the chosen
      // predictor is.
      row[0] = NextSample(bits, table, above[0]);
      switch (f.predictor) {
        case 1: DecodeLine<1>(bits, table, row, above, w); break;
        case 2: DecodeLine<2>(bits, table, row, above, w); break;
        case 3: DecodeLine<3>(bits, table, row, above, w); break;
        case 4: DecodeLine<4>(bits, table, row, above, w); break;
        case 5: DecodeLine<5>(bits, table, row, above, w); break;
        case 6: DecodeLine<6>(bits, table, row, above, w); break;
        default: DecodeLine<7>(bits, table, row, above, w); break;
      }
    }
    // Once per line is enough: past the end the bit reader supplies zeros, so a cut stream yields
    // wrong samples until this test, not reads outside the data.
    if (bits.Overrun()) throw EJpegError("The data end before the last sample");
  }
  // Predictions work on the reduced values, so the shift waits until every line is decoded.
  if (f.pointTransform != 0)
    for (uint16_t& s : samples) s = static_cast<uint16_t>(s << f.pointTransform);
}

}  // namespace

bool DecodeLosslessJPEG(std::string_view jpeg, TLosslessJpegResult& result, std::string* reason)
{
  try {
    std::array<THuffmanTable, 4> tables;
    const TFrameHeader f = TMarkerReader(jpeg).Read(tables);
    // Every sample takes at least one bit of the data: a larger frame cannot be there.
    const uint64_t count = static_cast<uint64_t>(f.width) * f.height;
    // Bounds the allocation below by the input size: 100 bytes after the scan header admit at most
    // 808 samples.
    if (count > 8 * static_cast<uint64_t>(jpeg.size() - f.scanStart) + 8)
      throw EJpegError("The frame is larger than its data");
    std::vector<uint16_t> samples(count, 0);
    DecodeScan(jpeg, f, tables[f.table], samples);
    result.width = f.width;
    result.height = f.height;
    result.precision = f.precision;
    result.samples = std::move(samples);
    return true;
  } catch (const std::exception& e) {
    if (reason) *reason = e.what();
    return false;
  }
}

int32_t DecodeLosslessJPEG(Stream& source, MemoryStream& dest)
{
  MemoryStream whole;
  try {
    source.SetPosition(0);
    whole.LoadFromStream(source);
  } catch (const std::exception&) {
    return -1;
  }
  TLosslessJpegResult r;
  if (!DecodeLosslessJPEG(whole.Bytes(), r)) return -1;
  // Only a precision of exactly 8 gives single bytes; 7 bits still take two. In the two-byte form
  // a sample of 4000 (0x0FA0) is written as A0, 0F.
  const bool oneByte = r.precision == 8;
  std::string out(r.samples.size() * (oneByte ? 1 : 2), '\0');
  for (size_t i = 0; i < r.samples.size(); ++i) {
    if (oneByte) {
      out[i] = static_cast<char>(r.samples[i] & 0xFF);
    } else {
      out[2 * i] = static_cast<char>(r.samples[i] & 0xFF);
      out[2 * i + 1] = static_cast<char>(r.samples[i] >> 8);
    }
  }
  dest = MemoryStream(std::move(out));
  return 0;
}
