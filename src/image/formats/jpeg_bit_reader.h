#pragma once
// The bit reader of lossless JPEG's entropy-coded data (ITU-T T.81): stuffed bytes are
// removed, markers stop the data, and bits asked for beyond them are counted. The buffer
// is refilled eight bytes at a time while no 0xFF byte (a stuffed byte or a marker) is
// among them, else byte by byte.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Reads entropy-coded bits, removing stuffed zero bytes and stopping at markers. Bits
// asked for beyond the data are zeros, and counted, so that a cut stream is noticed.
class TBitReader {
public:
  TBitReader(std::string_view data, size_t position) : data_(data), pos_(position) {}

  // Fills the buffer when it holds fewer than n bits, as Peek(n) does.
  void Need(int n)
  {
    if (count_ < n) Fill();
  }
  // Whether the buffer holds n bits without filling.
  bool Holds(int n) const { return count_ >= n; }
  // The next n bits (n up to 32).
  [[gnu::always_inline]] uint32_t Peek(int n)
  {
    if (count_ < n) Fill();
    return static_cast<uint32_t>((buffer_ >> (count_ - n)) & ((1ull << n) - 1));
  }
  void Drop(int n) { count_ -= n; }
  uint32_t Bits(int n)
  {
    const uint32_t v = Peek(n);
    Drop(n);
    return v;
  }
  // True once a bit beyond the data was taken. Padding starts only where the data
  // stop, so the data bits left in the buffer never grow again until a restart.
  bool Overrun() const { return count_ < padding_; }
  // Drops the bits left in the current byte and reads the restart marker that must
  // follow; false when another byte stands there.
  bool Restart(int expected)
  {
    if (Overrun()) return false;
    count_ = padding_ = 0;
    buffer_ = 0;
    size_t p = pos_;
    if (p + 1 >= data_.size() || static_cast<uint8_t>(data_[p]) != 0xFF) return false;
    while (p < data_.size() && static_cast<uint8_t>(data_[p]) == 0xFF) ++p;
    if (p >= data_.size() || static_cast<uint8_t>(data_[p]) != 0xD0 + expected) return false;
    pos_ = p + 1;
    return true;
  }

private:
  // Fills the buffer to at least 57 bits, stopping before a marker: the bits then read
  // are zeros, so a restart marker is still at the read position when asked for.
  [[gnu::always_inline]] void Fill()
  {
    if (padding_ == 0 && data_.size() - pos_ >= 8) {
      uint64_t word;
      std::memcpy(&word, data_.data() + pos_, 8);
      // No byte is 0xFF: the bytes go in as they are, as many as fit.
      const uint64_t inverted = ~word;
      if (((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) == 0) {
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        // As many bytes as the byte-wise fill takes, so that both read equally far ahead.
        const int bytes = (64 - count_) >> 3;
        buffer_ = bytes == 8 ? word : (buffer_ << (8 * bytes)) | (word >> (64 - 8 * bytes));
        count_ += 8 * bytes;
        pos_ += bytes;
        return;
      }
    }
    FillByBytes();
  }

  // The byte-wise fill near stuffed bytes, markers and the end of the data.
  [[gnu::noinline]] void FillByBytes()
  {
    while (count_ <= 56) {
      uint8_t byte = 0;
      if (pos_ < data_.size() && static_cast<uint8_t>(data_[pos_]) != 0xFF) {
        byte = static_cast<uint8_t>(data_[pos_++]);
      } else if (pos_ + 1 < data_.size() && static_cast<uint8_t>(data_[pos_ + 1]) == 0x00) {
        byte = 0xFF;
        pos_ += 2;
      } else {
        padding_ += 8;  // a marker or the end: zeros from here on
      }
      buffer_ = (buffer_ << 8) | byte;
      count_ += 8;
    }
  }

  std::string_view data_;
  size_t pos_;
  uint64_t buffer_ = 0;
  int count_ = 0;
  int padding_ = 0;  // how many of the buffered low bits are not from the data
};
