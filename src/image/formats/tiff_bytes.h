#pragma once
// The numbers of a file laid out as TIFF (TIFF itself, CR2 camera raw) in the file's byte
// order. Every access is bounds-checked: a file too short for what it claims throws
// ETiffBytesError with the reader's own message.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "image/formats/tiff_image.h"

class ETiffBytesError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TTiffBytes {
public:
  TTiffBytes(std::string_view data, bool littleEndian, std::string shortFileMessage);

  // count bytes at offset; throws when the file ends before them.
  const uint8_t* At(uint64_t offset, uint64_t count) const;
  uint16_t U16(const uint8_t* p) const;
  uint32_t U32(const uint8_t* p) const;
  // The 12-byte directory entry at p.
  TDirEntry Entry(const uint8_t* p) const;
  // A single value: SHORT and BYTE values lie in the first bytes of the field.
  uint32_t Value(const TDirEntry& e) const;
  uint64_t Size() const { return data_.size(); }

private:
  std::string_view data_;
  bool le_;
  std::string shortFileMessage_;
};
