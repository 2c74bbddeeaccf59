/*
 * Reads a 16-bit grey image that follows a textual header. The file starts with two little-endian
 * numbers, the offset of the samples and the length of the header text; the text is split into
 * items, and the items with known keys give the size and row alignment. Sizes are checked against
 * the stream before the pixel buffer is allocated. The rows are then copied without their padding
 * and with their bytes as stored.
 */
#include "image/io/imaging_plate_raw.h"

#include <charconv>

#include "framework/files/streams.h"
#include "platform/bitmap.h"

namespace {

bool IsSpace(char c)
{
  // Control characters count as blanks but NUL does not. The cast keeps characters from 0x80 up
  // from looking negative, and so blank, where char is signed.
  return c != 0 && static_cast<unsigned char>(c) <= ' ';
}

int32_t ParseInteger(std::string_view text, std::string_view key)
{
  // Leading blanks and a sign are accepted, as by the usual text-to-integer conversion.
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // from_chars understands a minus sign but not a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: an empty value, 12a and a number beyond 32 bits are all
  // refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw EImageError("Invalid value of " + std::string(key) + " in the raw image header");
  return value;
}

uint32_t ReadU32(const unsigned char* p)
{
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// Items are separated by blanks, by a semicolon, or by both. The text a b;"c ""d""" gives three
// items: a, b and c "d".
std::vector<std::string> SplitImagingPlateItems(std::string_view text)
{
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::vector<std::string> items;
  size_t p = 0;
  const auto skipSpaces = [&] {
    while (p < text.size() && IsSpace(text[p])) ++p;
  };
  skipSpaces();
  while (p < text.size()) {
    std::string item;
    if (text[p] == '"') {
      // A quoted item runs to the closing quote; a doubled quote inside stands for one.
      ++p;
      while (p < text.size()) {
        if (text[p] == '"') {
          if (p + 1 < text.size() && text[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      // At a semicolon this item is empty and p does not move; the semicolon is consumed further
      // down, so the loop still advances. In this way a;;b gives a, an empty item and b.
      const size_t start = p;
      while (p < text.size() && !IsSpace(text[p]) && text[p] != ';') ++p;
      item.assign(text.substr(start, p - start));
    }
    items.push_back(std::move(item));
    skipSpaces();
    if (p < text.size() && text[p] == ';') {
      // A semicolon as the very last character closes an item and opens an empty one, so a; gives
      // two items.
      if (p + 1 == text.size()) items.emplace_back();
      ++p;
      skipSpaces();
    }
  }
  return items;
}

ImagingPlateHeader ParseImagingPlateHeader(std::string_view text)
{
  struct Key {
    std::string_view name;
    std::optional<int32_t> ImagingPlateHeader::*field;
  };
  // Each key is tied to the header field it fills. A key that never occurs leaves its field
  // without a value, and one that occurs again overwrites it.
  static constexpr Key keys[] = {{"__Columns=", &ImagingPlateHeader::columns},
                                 {"__Rows=", &ImagingPlateHeader::rows},
                                 {"__RowAlignmentBoundary=", &ImagingPlateHeader::rowAlignment}};
  ImagingPlateHeader header;
  for (const std::string& item : SplitImagingPlateItems(text))
    for (const Key& key : keys)
      if (item.find(key.name) != std::string::npos)
        header.*key.field = ParseInteger(std::string_view(item).substr(key.name.size()), key.name);
  return header;
}

int64_t ImagingPlateRowStride(int32_t width, int32_t alignment)
{
  const int64_t rowBytes = 2 * int64_t(width);
  if (alignment <= 0) return rowBytes;
  // Rounds up to a multiple of the alignment: 101 pixels take 202 bytes, and with alignment 4 the
  // remainder 2 gives 202 + 4 - 2 = 204.
  const int64_t remainder = rowBytes % alignment;
  return remainder > 0 ? rowBytes + alignment - remainder : rowBytes;
}

ImageSamples ReadImagingPlateRaw(Stream& stream)
{
  const int64_t size = stream.Size();
  unsigned char start[8];
  stream.SetPosition(0);
  if (stream.Read(start, 8) != 8) throw EImageError("Raw image file is shorter than its header");
  const int64_t dataOffset = ReadU32(start);
  // Read as signed, so a length with the top bit set shows up as negative and is refused; the data
  // offset stays unsigned.
  const int64_t headerLength = static_cast<int32_t>(ReadU32(start + 4));
  if (headerLength < 0) throw EImageError("Raw image header has a negative length");
  // Checked before the string is allocated, so its size is limited by that of the stream.
  if (headerLength > size - 8) throw EImageError("Raw image header text is truncated");
  std::string text(static_cast<size_t>(headerLength), '\0');
  stream.ReadBuffer(text.data(), headerLength);

  const ImagingPlateHeader header = ParseImagingPlateHeader(text);
  if (!header.columns || !header.rows)
    throw EImageError("Raw image header gives no number of columns or rows");
  const int32_t width = *header.columns, height = *header.rows;
  if (width < 1 || height < 1 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide)
    throw EImageError("Unsupported raw image size " + std::to_string(width) + " x " +
                      std::to_string(height));
  // ImagingPlateRowStride takes zero or less as no alignment. That is meant for a header without
  // the key, so such a value written in the header is refused first.
  if (header.rowAlignment && *header.rowAlignment <= 0)
    throw EImageError("Raw image row alignment must be positive");
  const int64_t rowBytes = 2 * int64_t(width);
  const int64_t stride = ImagingPlateRowStride(width, header.rowAlignment.value_or(0));
  // The last row needs no padding after it: 3 rows of 202 bytes at stride 204 need 2 * 204 + 202 =
  // 610 bytes from the data offset.
  if (dataOffset + (height - 1) * stride + rowBytes > size)
    throw EImageError("Raw image sample rows are truncated");

  ImageSamples image;
  image.width = width;
  image.height = height;
  image.samplesPerPixel = 1;
  image.bitsPerSample = 16;
  image.bytes.resize(static_cast<size_t>(rowBytes * height));
  for (int32_t r = 0; r < height; ++r) {
    // Seeking for each row skips the padding, and anything between the header text and the
    // samples.
    stream.SetPosition(dataOffset + r * stride);
    stream.ReadBuffer(image.bytes.data() + r * rowBytes, rowBytes);
  }
  return image;
}
