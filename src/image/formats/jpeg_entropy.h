#pragma once
// The entropy-coded part of lossless JPEG (ITU-T T.81), shared by the DICOM and the
// camera-raw decoders: canonical Huffman tables, a bit reader that removes stuffed bytes
// and notices when the data end (jpeg_bit_reader.h), and the decoding of one difference.
//
// The hot path decodes a difference with one table look-up: the next 12 bits index a
// table that holds, for every code short enough that its extra bits fit too, the whole
// difference and the bits it takes.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "image/formats/jpeg_bit_reader.h"

class EJpegError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The difference of a category whose extra bits read v (T.81 EXTEND); category 16 has
// no extra bits and means 32768.
constexpr int32_t Extend(uint32_t v, int32_t category)
{
  if (category == 0) return 0;
  if (category >= 16) return 32768;
  const int32_t value = static_cast<int32_t>(v);
  return value & (1 << (category - 1)) ? value : value - ((1 << category) - 1);
}

// A canonical Huffman table (T.81 Annex C) with a 9-bit look-up for the short codes and
// a 12-bit look-up of whole differences.
struct THuffmanTable {
  static constexpr int DirectBits = 12;

  bool defined = false;
  std::array<int32_t, 18> maxCode{};  // largest code of each length, -1 when none
  std::array<int32_t, 17> valuePointer{};
  std::array<int32_t, 17> minCode{};
  std::vector<uint8_t> values;
  std::array<uint16_t, 512> fast{};  // (length << 8) | symbol, 0 for longer codes
  // (difference << 8) | bits taken by code and extra bits, 0 when they exceed DirectBits
  std::vector<int32_t> direct;

  // Fills the table from the number of codes of each length 1..16 and the symbols in
  // code order; raises EJpegError when the counts overflow the code space.
  void Build(const std::array<uint8_t, 17>& counts, std::vector<uint8_t> symbols)
  {
    values = std::move(symbols);
    fast.fill(0);
    direct.assign(size_t{1} << DirectBits, 0);
    int32_t code = 0, k = 0;
    for (int length = 1; length <= 16; ++length) {
      valuePointer[length] = k;
      minCode[length] = code;
      for (int i = 0; i < counts[length]; ++i, ++k, ++code) {
        if (code >= (1 << length)) throw EJpegError("A Huffman table holds too many codes");
        if (length <= 9) {
          const int shift = 9 - length;
          for (int fill = 0; fill < (1 << shift); ++fill)
            fast[(code << shift) | fill] = static_cast<uint16_t>((length << 8) | values[k]);
        }
        AddDirect(code, length, values[k]);
      }
      maxCode[length] = counts[length] ? code - 1 : -1;
      code <<= 1;
    }
    maxCode[17] = INT32_MAX;
    defined = true;
  }

private:
  void AddDirect(int32_t code, int length, int32_t category)
  {
    const int extra = category >= 16 ? 0 : category;
    const int taken = length + extra;
    if (taken > DirectBits) return;
    const int rest = DirectBits - taken;
    for (uint32_t v = 0; v < (1u << extra); ++v) {
      const int32_t entry = Extend(v, category) * 256 + taken;
      const uint32_t first = ((static_cast<uint32_t>(code) << extra) | v) << rest;
      for (uint32_t fill = 0; fill < (1u << rest); ++fill) direct[first | fill] = entry;
    }
  }
};

// The category (the number of extra bits) of the next difference.
inline int32_t DecodeCategory(TBitReader& bits, const THuffmanTable& table)
{
  const uint16_t quick = table.fast[bits.Peek(9)];
  if (quick != 0) {
    bits.Drop(quick >> 8);
    return quick & 0xFF;
  }
  int32_t code = 0;
  for (int length = 1; length <= 16; ++length) {
    code = (code << 1) | static_cast<int32_t>(bits.Bits(1));
    if (table.maxCode[length] >= 0 && code <= table.maxCode[length])
      return table.values[table.valuePointer[length] + code - table.minCode[length]];
  }
  throw EJpegError("The data hold an invalid Huffman code");
}

// The difference of a category, reading its extra bits.
inline int32_t Difference(TBitReader& bits, int32_t category)
{
  if (category == 0 || category >= 16) return Extend(0, category);
  return Extend(bits.Bits(category), category);
}

// The next difference: one look-up for short codes with their extra bits, else the code
// and then its extra bits.
[[gnu::noinline]] inline int32_t DecodeLongDifference(TBitReader& bits, const THuffmanTable& table)
{
  return Difference(bits, DecodeCategory(bits, table));
}

[[gnu::always_inline]] inline int32_t DecodeDifference(TBitReader& bits, const THuffmanTable& table)
{
  // The buffer is filled only when the code's own 9-bit look-up needs it, so that the
  // data are read ahead exactly as when the code and then its extra bits are decoded:
  // a restart marker is looked for at the read position, which depends on that.
  bits.Need(9);
  if (bits.Holds(THuffmanTable::DirectBits)) {
    // The index has DirectBits bits: it is always inside the table.
    const int32_t entry = table.direct.data()[bits.Peek(THuffmanTable::DirectBits)];
    if (entry & 0xFF) {
      bits.Drop(entry & 0xFF);
      return entry >> 8;
    }
  } else if (const uint16_t quick = table.fast.data()[bits.Peek(9)]; quick != 0) {
    bits.Drop(quick >> 8);
    return Difference(bits, quick & 0xFF);
  }
  return DecodeLongDifference(bits, table);
}
