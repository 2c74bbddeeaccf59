#pragma once
// gzip through zlib for the volume files: whole buffers, and a file read a block at a
// time (inflated on the way when it is gzip-compressed), so large volumes are never held
// twice.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <zlib.h>

// deflate at the given zlib level into a gzip stream; false when zlib fails.
bool GzipBytes(const std::string& data, std::string& out, int level);
// Inflates a gzip stream; false on damaged or truncated data.
bool GunzipBytes(const std::string& data, std::string& out);
// The first `needed` bytes of a gzip stream, read on to its end so that zlib checks its
// CRC-32 and length even when the stream holds more; the output grows with the data, so a
// small stream cannot make a large allocation. False on damaged or truncated data.
bool GunzipPrefix(std::string_view data, size_t needed, std::string& out);

// The bytes of a file, inflated when it starts as a gzip stream, a piece at a time.
class TFileByteStream {
public:
  TFileByteStream() = default;
  TFileByteStream(const TFileByteStream&) = delete;
  TFileByteStream& operator=(const TFileByteStream&) = delete;
  ~TFileByteStream();

  // False when the file cannot be read or its gzip stream cannot start.
  bool Open(const std::string& fileName);
  bool Zipped() const { return zipped_; }
  // Up to room bytes into out; got is 0 at the end. False on a read error or damaged
  // compressed data.
  bool Read(char* out, size_t room, size_t& got);
  // Reads on to the end of a compressed stream, dropping the bytes, so that its CRC-32
  // and length are checked; true at once for a plain file. False when the stream is
  // damaged or stops short.
  bool ReadToEnd();

private:
  bool Refill();

  std::FILE* file_ = nullptr;
  std::string block_;
  size_t blockHave_ = 0, blockUsed_ = 0;
  bool zipped_ = false, ended_ = false;
  z_stream zs_{};
};
