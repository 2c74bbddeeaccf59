#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text encodings files are read and written in: UTF-8 (written without a byte-order
// mark), UTF-16 in either byte order and single-byte text (Windows-1252). The four are
// shared constant objects; nobody frees them.
class TTextEncoding {
public:
  enum class TKind { UTF8, UTF16LE, UTF16BE, Ansi };

  static const TTextEncoding& UTF8();
  static const TTextEncoding& UTF16LE();
  static const TTextEncoding& UTF16BE();
  static const TTextEncoding& Ansi();

  TKind Kind() const { return kind_; }
  // 65001, 1200, 1201 or 1252.
  int CodePage() const;
  // The byte-order mark a writer puts first: none for UTF-8 and single-byte text.
  std::string GetPreamble() const;
  // UTF-8 text to bytes of this encoding; `lossless` tells whether every character fit.
  std::string GetBytes(std::string_view utf8, bool* lossless = nullptr) const;
  // Appends the UTF-8 form of `count` bytes of this encoding to `out`. UTF-8 bytes are
  // copied as they stand.
  void AppendString(const char* bytes, std::size_t count, std::string& out) const;
  // Number of bytes the UTF-8 text takes in this encoding (for text that came from
  // AppendString of the same encoding).
  std::size_t ByteCount(std::string_view utf8) const;

private:
  explicit TTextEncoding(TKind kind) : kind_(kind) {}
  TKind kind_;
};
