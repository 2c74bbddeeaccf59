#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A growable block of bytes read and written at a current position.
class TMemoryStream {
public:
  // Copies up to count bytes from the position into buffer and advances;
  // returns the number of bytes copied (fewer at the end of the data).
  size_t Read(void* buffer, size_t count);
  // Writes count bytes at the position, growing the data as needed, and advances.
  void Write(const void* buffer, size_t count);

  size_t Position() const { return position_; }
  // Moves the position; a position beyond the end is allowed (a later Write fills the gap with zeros).
  void SetPosition(size_t position) { position_ = position; }
  size_t Size() const { return data_.size(); }
  // Resizes the data (new bytes are zero); the position is kept.
  void SetSize(size_t size) { data_.resize(size); }
  void Clear();

  const uint8_t* Memory() const { return data_.data(); }
  uint8_t* Memory() { return data_.data(); }
  const std::vector<uint8_t>& Bytes() const { return data_; }

private:
  std::vector<uint8_t> data_;
  size_t position_ = 0;
};
