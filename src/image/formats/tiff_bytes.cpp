/*
 * Turns raw bytes into numbers in the byte order fixed at construction. Only At compares a
 * position with the size of the data, so a pointer handed to the other readers must come from an
 * At call that covered every byte they read.
 */
#include "image/formats/tiff_bytes.h"

#include <cstring>

TTiffBytes::TTiffBytes(std::string_view data, bool littleEndian, std::string shortFileMessage)
    : data_(data), le_(littleEndian), shortFileMessage_(std::move(shortFileMessage))
{}

const uint8_t* TTiffBytes::At(uint64_t offset, uint64_t count) const
{
  // Subtracting after the first test keeps offset + count, a sum that could wrap around 64 bits,
  // out of the comparison.
  if (offset > data_.size() || count > data_.size() - offset)
    throw ETiffBytesError(shortFileMessage_);
  return reinterpret_cast<const uint8_t*>(data_.data()) + offset;
}

uint16_t TTiffBytes::U16(const uint8_t* p) const
{
  return le_ ? static_cast<uint16_t>(p[0] | (p[1] << 8))
             : static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t TTiffBytes::U32(const uint8_t* p) const
{
  return le_ ? p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24)
             : (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

TDirEntry TTiffBytes::Entry(const uint8_t* p) const
{
  TDirEntry e;
  e._Tag = U16(p);
  e._Type = U16(p + 2);
  e._Count = U32(p + 4);
  e._Value = U32(p + 8);
  std::memcpy(e.field, p + 8, 4);
  return e;
}

uint32_t TTiffBytes::Value(const TDirEntry& e) const
{
  // A big-endian SHORT 8 is stored as 00 08 00 00: _Value reads 0x00080000, while the first two
  // bytes of the field read 8.
  return e._Type == 3 ? U16(e.field) : e._Type == 1 ? e.field[0] : e._Value;
}
