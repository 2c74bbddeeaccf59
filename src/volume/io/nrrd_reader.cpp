// NRRD volumes: a text header of "key: value" lines ended by a blank line, then the
// samples in the same file, raw, gzip-compressed, as decimal text or as hex digits.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "framework/files/file_io.h"
#include "math/text/text_helpers.h"
#include "volume/io/gzip_stream.h"
#include "volume/io/voxel_file.h"
#include "volume/record/raw_volume.h"

namespace {

// unsupported is a value rather than an exception so that LoadNRRDFile can answer
// EC_UnrecognizedFormat instead of EC_Unknown.
enum class Encoding { raw, gzip, ascii, hex, unsupported };
enum class SampleType { unknown, uint8, uint16, float32 };

// The -1 values mark fields not yet seen, and ParseHeader refuses a header whose dimension or
// spacing still has them. A missing encoding counts as raw, a missing endian line as
// little-endian.
struct NrrdHeader {
  Encoding encoding = Encoding::raw;
  SampleType type = SampleType::unknown;
  bool bigEndian = false;
  int32_t dimension = -1;
  int32_t sizes[3] = {-1, -1, -1};
  double spacing[3] = {-1, -1, -1};
};

// Thrown by the parsing and decoding helpers; LoadNRRDFile turns it into EC_Unknown and drops the
// text.
class ENrrdRejected : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

int SampleBytes(SampleType t)
{
  return t == SampleType::uint8 ? 1 : t == SampleType::uint16 ? 2 : 4;
}

// Brackets, commas and tabs become spaces, so "(1,0,0)" is split as " 1 0 0 ".
std::vector<std::string> Items(std::string_view s)
{
  std::string text(s);
  for (char& c : text)
    if (c == ',' || c == '(' || c == ')' || c == '\t') c = ' ';
  return SplitQuoted(text, ' ');
}

// The whole item must be a finite number: "12mm", "nan" and an empty item are refused. from_chars
// ignores the locale, so the decimal sign is a point everywhere.
double Number(const std::string& item)
{
  double v = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
  if (ec != std::errc() || end != item.data() + item.size() || !std::isfinite(v))
    throw ENrrdRejected("bad number");
  return v;
}

// Names are matched in lower case because ParseHeader lowers each line first. Signed types come
// out as unknown.
SampleType TypeNamed(const std::string& v)
{
  if (v == "uchar" || v == "unsigned char" || v == "uint8" || v == "uint8_t")
    return SampleType::uint8;
  if (v == "ushort" || v == "unsigned short" || v == "unsigned short int" || v == "uint16" ||
      v == "uint16_t")
    return SampleType::uint16;
  if (v == "float") return SampleType::float32;
  return SampleType::unknown;
}

Encoding EncodingNamed(const std::string& v)
{
  if (v == "raw") return Encoding::raw;
  if (v == "gzip" || v == "gz") return Encoding::gzip;
  if (v == "ascii" || v == "text" || v == "txt") return Encoding::ascii;
  if (v == "hex") return Encoding::hex;
  return Encoding::unsupported;
}

// A key counts only at the start of the line and with its colon and space; other lines, such as
// comments, are passed over. When spacings and space directions both occur, the later line wins.
void ParseLine(const std::string& line, NrrdHeader& h)
{
  auto value = [&](std::string_view key) {
    return Trim(std::string_view(line).substr(key.size()));
  };
  auto starts = [&](std::string_view key) { return line.rfind(key, 0) == 0; };
  if (starts("encoding: ")) {
    h.encoding = EncodingNamed(value("encoding: "));
  } else if (starts("dimension: ")) {
    // Only the whole number 3 is a dimension we read; "3.5" is not taken as 3.
    h.dimension = Number(value("dimension: ")) == 3 ? 3 : -1;
  } else if (starts("type: ")) {
    const SampleType t = TypeNamed(value("type: "));
    if (t != SampleType::unknown) h.type = t;
  } else if (starts("endian: ")) {
    h.bigEndian = value("endian: ") == "big";
  } else if (starts("sizes: ")) {
    const auto items = Items(value("sizes: "));
    if (items.size() != 3) throw ENrrdRejected("sizes");
    for (int a = 0; a < 3; ++a) {
      const double n = Number(items[a]);
      // Checked before the cast, since converting a double that does not fit an int32_t is
      // undefined.
      if (n != std::floor(n) || n < -32768 || n > 32767) throw ENrrdRejected("sizes");
      h.sizes[a] = static_cast<int32_t>(n);
    }
  } else if (starts("spacings: ")) {
    const auto items = Items(value("spacings: "));
    if (items.size() != 3) throw ENrrdRejected("spacings");
    for (int a = 0; a < 3; ++a) h.spacing[a] = Number(items[a]);
  } else if (starts("space directions: ")) {
    const auto items = Items(value("space directions: "));
    if (items.size() != 9) throw ENrrdRejected("space directions");
    // Items 0, 4 and 8 are the diagonal of the three vectors: "(0.5,0,0) (0,0.5,0) (0,0,2)" gives
    // spacings 0.5, 0.5 and 2. ParseHeader refuses a negative one.
    for (int a = 0; a < 3; ++a) h.spacing[a] = Number(items[4 * a]);
  }
}

// The header ends with the first blank line; returns the offset of the first data byte
// (a line feed after a carriage-return blank line belongs to the header).
size_t ParseHeader(const std::string& file, NrrdHeader& h)
{
  size_t end = std::string::npos;
  for (size_t i = 0; i + 1 < file.size(); ++i)
    if (file[i] == '\n' && (file[i + 1] == '\n' || file[i + 1] == '\r')) {
      // With line feeds alone the data start two bytes after the last header line's text. In
      // "\r\n\r\n" the match is at the first line feed, and the step below passes the second.
      end = i + 2;
      if (file[i + 1] == '\r' && end < file.size() && file[end] == '\n') ++end;
      break;
    }
  if (end == std::string::npos) throw ENrrdRejected("no end of header");
  std::string line;
  for (size_t i = 0; i < end; ++i) {
    const char c = file[i];
    // Either character ends a line; the empty line this makes between "\r" and "\n" is skipped.
    // The range includes the blank line, so the last header line is parsed too.
    if (c == '\r' || c == '\n') {
      if (!line.empty()) ParseLine(AsciiLower(line), h);
      line.clear();
    } else {
      line += c;
    }
  }
  // A spacing of 0 passes, but one never given is still -1 and fails.
  if (h.dimension != 3 || h.type == SampleType::unknown || !ValidVolumeSizes(h.sizes) ||
      std::any_of(h.spacing, h.spacing + 3, [](double s) { return s < 0; }))
    throw ENrrdRejected("header");
  return end;
}

// The first `needed` bytes of a gzip stream, read to its end so that damaged data are
// refused.
std::string Gunzip(std::string_view data, size_t needed)
{
  std::string out;
  // The result may still be shorter than needed; LoadNRRDFile checks that.
  if (!GunzipPrefix(data, needed, out)) throw ENrrdRejected("gzip data damaged or cut short");
  return out;
}

// Samples written as decimal numbers separated by white space, stored little-endian.
std::string FromAscii(std::string_view text, SampleType type, uint64_t count)
{
  // Every number takes at least one character and one separator (but the last).
  if (count > text.size() / 2 + 1) throw ENrrdRejected("data shorter than its sizes");
  const int bytes = SampleBytes(type);
  std::string out;
  // The check above ties count to the length of the text, so sizes in the header alone cannot
  // cause a large reservation.
  out.reserve(count * bytes);
  const char* p = text.data();
  const char* end = p + text.size();
  for (uint64_t i = 0; i < count; ++i) {
    while (p < end && static_cast<unsigned char>(*p) <= ' ') ++p;
    const char* start = p;
    while (p<end&& static_cast<unsigned char>(*p)> ' ') ++p;
    if (start == p) throw ENrrdRejected("data shorter than its sizes");
    const double v = Number(std::string(start, p));
    if (type == SampleType::float32) {
      const float f = static_cast<float>(v);
      out.append(reinterpret_cast<const char*>(&f), 4);
      continue;
    }
    const double top = type == SampleType::uint8 ? 255 : 65535;
    // Out-of-range values are refused, not wrapped: 300 as uint8 would otherwise be stored as 44.
    if (v != std::floor(v) || v < 0 || v > top) throw ENrrdRejected("sample out of range");
    const auto s = static_cast<uint16_t>(v);
    out += static_cast<char>(s & 0xFF);
    if (bytes == 2) out += static_cast<char>(s >> 8);
  }
  return out;
}

// Bytes written as pairs of hex digits; white space between them is skipped.
std::string FromHex(std::string_view text, size_t needed)
{
  if (needed > text.size() / 2) throw ENrrdRejected("data shorter than its sizes");
  std::string out;
  out.reserve(needed);
  // The first digit of a pair waits here; -1 means none is waiting. For "1f", 1 is kept, then 1 *
  // 16 + 15 = 31 is stored.
  int high = -1;
  for (char c : text) {
    // Text after the last needed byte is not looked at, so it may hold anything.
    if (out.size() == needed) break;
    if (static_cast<unsigned char>(c) <= ' ') continue;
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      throw ENrrdRejected("bad hex digit");
    if (high < 0) {
      high = d;
    } else {
      out += static_cast<char>(high * 16 + d);
      high = -1;
    }
  }
  if (out.size() < needed) throw ENrrdRejected("data shorter than its sizes");
  return out;
}

// Reverses the bytes of each whole sample in place, which turns big-endian into little-endian.
void SwapSamples(std::string& data, int bytes)
{
  for (size_t i = 0; i + bytes <= data.size(); i += bytes)
    std::reverse(data.begin() + static_cast<std::ptrdiff_t>(i),
                 data.begin() + static_cast<std::ptrdiff_t>(i + bytes));
}

// Float samples rescaled so that the smallest becomes 0 and the largest 65535.
std::string RescaleFloats(const std::string& data, uint64_t count)
{
  // Copied into real floats, as the string's bytes need not be aligned for them. count must be at
  // least 1, because the smallest and largest are dereferenced below.
  std::vector<float> s(count);
  std::memcpy(s.data(), data.data(), count * 4);
  if (std::any_of(s.begin(), s.end(), [](float f) { return !std::isfinite(f); }))
    throw ENrrdRejected("sample not finite");
  const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
  // The subtraction is done in double, since the span of two finite floats can overflow a float.
  const double min = *lo, range = double(*hi) - *lo;
  // Equal samples would make the division below 0 / 0.
  if (range <= 0) throw ENrrdRejected("constant samples");
  std::string out(count * 2, '\0');
  for (uint64_t i = 0; i < count; ++i) {
    // With samples from -1000 to 3000, a 0 becomes 1000 / 4000 * 65535 = 16383.75, rounded to
    // 16384.
    const double v = std::clamp(std::round((s[i] - min) / range * 65535.0), 0.0, 65535.0);
    const auto w = static_cast<uint16_t>(v);
    out[2 * i] = static_cast<char>(w & 0xFF);
    out[2 * i + 1] = static_cast<char>(w >> 8);
  }
  return out;
}

}  // namespace

// Decodes the whole file into local data before handing it to TakeVoxelFile, so a file rejected
// earlier leaves this volume as it was. A blank name loads nothing and counts as success.
TErrorCode TRawVolume::LoadNRRDFile(const std::string& aFileName, TProgressGauge* aGauge)
{
  if (Trim(aFileName).empty()) return EC_NoError;
  if (!std::filesystem::is_regular_file(aFileName)) return EC_FileNotFound;
  try {
    const std::string file = ReadWholeFile(aFileName);
    NrrdHeader h;
    const size_t dataStart = ParseHeader(file, h);
    if (h.encoding == Encoding::unsupported) return EC_UnrecognizedFormat;
    const std::string_view stored = std::string_view(file).substr(dataStart);
    const uint64_t count = VoxelCount(h.sizes);
    const int bytes = SampleBytes(h.type);
    // For sizes 512 512 100 of ushort this is 26,214,400 * 2 = 52,428,800 bytes.
    const uint64_t needed = count * bytes;
    std::string samples;
    switch (h.encoding) {
      case Encoding::raw:
        if (stored.size() < needed) throw ENrrdRejected("data shorter than its sizes");
        // Bytes after the last sample are ignored.
        samples.assign(stored.substr(0, needed));
        break;
      case Encoding::gzip: samples = Gunzip(stored, needed); break;
      case Encoding::ascii: samples = FromAscii(stored, h.type, count); break;
      case Encoding::hex: samples = FromHex(stored, needed); break;
      case Encoding::unsupported: break;
    }
    if (samples.size() < needed) throw ENrrdRejected("data shorter than its sizes");
    // FromAscii already stores little-endian, so swapping its result would spoil it. Floats must
    // be swapped before RescaleFloats reads them as numbers.
    if (h.bigEndian && bytes > 1 && h.encoding != Encoding::ascii) SwapSamples(samples, bytes);

    TVoxelFileData data;
    std::copy(h.sizes, h.sizes + 3, data.sizes);
    std::copy(h.spacing, h.spacing + 3, data.voxelSizes);
    // Floats take 4 bytes in the file but leave RescaleFloats as 16-bit samples, hence the limit
    // of 2.
    data.bytesPerVoxel = static_cast<uint8_t>(std::min(bytes, 2));
    data.voxels =
        h.type == SampleType::float32 ? RescaleFloats(samples, count) : std::move(samples);
    return TakeVoxelFile(*this, data, true, aGauge);
  } catch (const std::exception&) {
    return EC_Unknown;
  }
}
