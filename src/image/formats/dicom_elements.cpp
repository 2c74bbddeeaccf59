#include "image/formats/dicom_elements.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "framework/text/ansi_codepage.h"
#include "framework/text/date_time.h"

namespace {

uint16_t Swap16(uint16_t v)
{
  return static_cast<uint16_t>((v >> 8) | (v << 8));
}

uint32_t Swap32(uint32_t v)
{
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

uint16_t Load16(const uint8_t* p, bool littleEndian)
{
  const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
  return littleEndian ? v : Swap16(v);
}

uint32_t Load32(const uint8_t* p, bool littleEndian)
{
  uint32_t v;
  std::memcpy(&v, p, 4);
  return littleEndian ? v : Swap32(v);
}

bool IsItemTag(uint32_t tag)
{
  return (tag >> 16) == 0xFFFE;
}


std::string_view TrimControls(std::string_view s)
{
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

std::vector<std::string> SplitAt(std::string_view text, char separator)
{
  std::vector<std::string> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.emplace_back(TrimControls(text.substr(0, at)));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

template <typename T>
T ParseNumber(std::string_view text)
{
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return T{};
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value) || std::fabs(value) > 1.7e308) return T{};
  }
  return value;
}

// The value bytes of one element, or false when the length is outside [minimum, limit]
// or the data end first; nothing is consumed on failure.
bool TakeValue(TDicomCursor& cursor, uint32_t length, uint32_t minimum, uint32_t limit,
               std::string_view& bytes)
{
  if (length < minimum || length > limit || cursor.Remaining() < length) return false;
  bytes = cursor.Bytes(cursor.Position(), length);
  cursor.Skip(length);
  return true;
}

}  // namespace

bool TDicomCursor::Skip(uint64_t count)
{
  if (count > UINT64_MAX - position_) return false;
  position_ += count;
  return true;
}

bool TDicomCursor::Read(void* buffer, uint64_t count)
{
  if (Remaining() < count) return false;
  std::memcpy(buffer, data_.data() + position_, count);
  position_ += count;
  return true;
}

std::string_view TDicomCursor::Bytes(uint64_t from, uint64_t count) const
{
  if (from >= data_.size()) return {};
  return data_.substr(from, count);
}

bool TDicomHeader::HasLongVR() const
{
  static constexpr const char* longVRs[] = {"OB", "OW", "OF", "SQ", "UT", "UN",
                                            "OD", "OL", "OV", "UC", "UR"};
  for (const char* v : longVRs)
    if (vr[0] == v[0] && vr[1] == v[1]) return true;
  return false;
}

bool DICOMReadHeader(TDicomCursor& cursor, TDicomHeader& header)
{
  uint8_t b[8];
  if (!cursor.Read(b, 8)) return false;
  header.group = Load16(b, true);
  header.element = Load16(b + 2, true);
  header.vr[0] = static_cast<char>(b[4]);
  header.vr[1] = static_cast<char>(b[5]);
  header.length16 = Load16(b + 6, true);
  header.length32 = Load32(b + 4, true);
  return true;
}

void DICOMNormaliseHeader(bool littleEndian, bool explicitVR, TDicomHeader& header)
{
  if (littleEndian) return;
  header.group = Swap16(header.group);
  header.element = Swap16(header.element);
  header.length16 = Swap16(header.length16);
  if (!explicitVR || header.group == 0xFFFE) header.length32 = Swap32(header.length32);
}

bool DICOMReadNormalisedHeader(bool littleEndian, bool explicitVR, TDicomCursor& cursor,
                               TDicomHeader& header)
{
  if (!DICOMReadHeader(cursor, header)) return false;
  DICOMNormaliseHeader(littleEndian, explicitVR, header);
  return true;
}

bool DICOMValueLength(bool littleEndian, bool explicitVR, TDicomCursor& cursor,
                      const TDicomHeader& header, uint32_t& length)
{
  if (!explicitVR || IsItemTag(header.Tag())) {
    length = header.length32;
    return true;
  }
  if (!header.HasLongVR()) {
    length = header.length16;
    return true;
  }
  uint8_t b[4];
  if (!cursor.Read(b, 4)) return false;
  length = Load32(b, littleEndian);
  return true;
}

void DICOMSkipItem(bool littleEndian, bool explicitVR, TDicomCursor& cursor,
                   const TDicomHeader& item)
{
  if (item.length32 != DicomUndefinedLength) {
    cursor.Skip(item.length32);
    return;
  }
  TDicomHeader header;
  while (!cursor.AtEnd() && DICOMReadNormalisedHeader(littleEndian, explicitVR, cursor, header)) {
    if (header.Tag() == ItemDelimitationTag) return;
    DICOMSkipElement(littleEndian, explicitVR, cursor, header);
  }
}

void DICOMSkipValue(bool littleEndian, bool explicitVR, TDicomCursor& cursor,
                    const TDicomHeader& header)
{
  uint32_t length = header.length32;
  if (explicitVR && !IsItemTag(header.Tag())) {
    uint8_t b[4];
    if (!cursor.Read(b, 4)) return;
    length = Load32(b, littleEndian);
  }
  if (length != DicomUndefinedLength) {
    cursor.Skip(length);
    return;
  }
  TDicomHeader item;
  while (!cursor.AtEnd() && DICOMReadNormalisedHeader(littleEndian, explicitVR, cursor, item)) {
    if (item.Tag() == SequenceDelimitationTag) return;
    // An item of undefined length inside a sequence is read in the data set's VR mode;
    // items carry their 32-bit length in both modes.
    DICOMSkipItem(littleEndian, explicitVR, cursor, item);
  }
}

void DICOMSkipElement(bool littleEndian, bool explicitVR, TDicomCursor& cursor,
                      const TDicomHeader& header)
{
  if (IsItemTag(header.Tag())) {
    if (header.Tag() == ItemTag) DICOMSkipItem(littleEndian, explicitVR, cursor, header);
    return;
  }
  if (explicitVR) {
    if (header.HasLongVR())
      DICOMSkipValue(littleEndian, explicitVR, cursor, header);
    else
      cursor.Skip(header.length16);
    return;
  }
  if (header.length32 == DicomUndefinedLength)
    DICOMSkipValue(littleEndian, explicitVR, cursor, header);
  else
    cursor.Skip(header.length32);
}

bool DICOMFindTag(bool littleEndian, bool explicitVR, TDicomCursor& cursor, uint16_t group,
                  uint16_t element)
{
  const uint32_t wanted = DicomTag(group, element);
  for (;;) {
    const uint64_t start = cursor.Position();
    TDicomHeader header;
    if (!DICOMReadNormalisedHeader(littleEndian, explicitVR, cursor, header)) return false;
    if (header.Tag() >= wanted) {
      cursor.SetPosition(start);
      return header.Tag() == wanted;
    }
    DICOMSkipElement(littleEndian, explicitVR, cursor, header);
    if (cursor.Position() <= start || cursor.AtEnd()) return false;
  }
}

bool DICOMReadUL(bool littleEndian, TDicomCursor& cursor, uint32_t length, uint32_t& value)
{
  std::string_view bytes;
  if (!TakeValue(cursor, length, 4, 4, bytes)) return false;
  value = Load32(reinterpret_cast<const uint8_t*>(bytes.data()), littleEndian);
  return true;
}

bool DICOMReadULElement(bool littleEndian, TDicomCursor& cursor, uint32_t& value)
{
  TDicomHeader header;
  uint32_t length = 0;
  return DICOMReadNormalisedHeader(littleEndian, true, cursor, header) &&
         DICOMValueLength(littleEndian, true, cursor, header, length) &&
         DICOMReadUL(littleEndian, cursor, length, value);
}

bool DICOMReadUShorts(bool littleEndian, TDicomCursor& cursor, uint32_t length,
                      std::vector<int32_t>& values)
{
  values.clear();
  std::string_view bytes;
  if (!TakeValue(cursor, length, 2, 20, bytes)) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  for (uint32_t i = 0; i + 1 < length; i += 2) values.push_back(Load16(p + i, littleEndian));
  return true;
}

bool DICOMReadStrings(TDicomCursor& cursor, uint32_t length, uint32_t limit,
                      std::vector<std::string>& values)
{
  values.clear();
  std::string_view bytes;
  if (!TakeValue(cursor, length, 0, limit, bytes)) return false;
  // A value of length zero holds no entries (an empty type-2 element), so callers
  // keep their defaults rather than reading one empty string as 0 or "".
  if (bytes.empty()) return false;
  values = SplitAt(bytes, '\\');
  return true;
}

bool DICOMReadStringsElement(bool littleEndian, TDicomCursor& cursor,
                             std::vector<std::string>& values)
{
  values.clear();
  TDicomHeader header;
  uint32_t length = 0;
  return DICOMReadNormalisedHeader(littleEndian, true, cursor, header) &&
         DICOMValueLength(littleEndian, true, cursor, header, length) &&
         DICOMReadStrings(cursor, length, 500, values);
}

bool DICOMReadDecimals(TDicomCursor& cursor, uint32_t length, std::vector<double>& values)
{
  values.clear();
  std::vector<std::string> parts;
  if (!DICOMReadStrings(cursor, length, 160, parts)) return false;
  for (const std::string& part : parts) values.push_back(ParseNumber<double>(part));
  return true;
}

bool DICOMReadIntegers(TDicomCursor& cursor, uint32_t length, std::vector<int32_t>& values)
{
  values.clear();
  std::vector<std::string> parts;
  if (!DICOMReadStrings(cursor, length, 120, parts)) return false;
  for (const std::string& part : parts) values.push_back(ParseNumber<int32_t>(part));
  return true;
}

std::string DICOMDecodeText(std::string_view bytes, const std::string& charset)
{
  if (charset == "ISO_IR 100") return AnsiToUtf8(bytes);
  return std::string(bytes);
}

bool DICOMReadText(TDicomCursor& cursor, uint32_t length, const std::string& charset,
                   std::string& text)
{
  std::string_view bytes;
  if (!TakeValue(cursor, length, 0, 64, bytes)) return false;
  text = DICOMDecodeText(bytes, charset);
  return true;
}

bool DICOMReadPersonName(TDicomCursor& cursor, uint32_t length, const std::string& charset,
                         std::string& name)
{
  std::string_view bytes;
  if (!TakeValue(cursor, length, 0, 192, bytes)) return false;
  const std::vector<std::string> parts = SplitAt(DICOMDecodeText(bytes, charset), '^');
  auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
  name.clear();
  for (size_t i : {3, 1, 2, 0}) {
    const std::string p = part(i);
    if (p.empty()) continue;
    if (!name.empty()) name += ' ';
    name += p;
  }
  if (!part(4).empty()) name += ", " + part(4);
  return true;
}

bool DICOMReadDate(TDicomCursor& cursor, uint32_t length, TDateTime& date)
{
  std::string_view bytes;
  if (!TakeValue(cursor, length, 0, 10, bytes)) return false;
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  if (text.empty()) return false;
  const bool compact = text.size() == 8;
  auto number = [&](size_t from, size_t count, int& value) {
    if (from + count > text.size()) return false;
    const char* first = text.data() + from;
    const auto [end, error] = std::from_chars(first, first + count, value);
    return error == std::errc() && end == first + count;
  };
  int year = 0, month = 0, day = 0;
  if (!number(0, 4, year) || !number(compact ? 4 : 5, 2, month) || !number(compact ? 6 : 8, 2, day))
    return false;
  return TryEncodeDate(year, month, day, date);
}
