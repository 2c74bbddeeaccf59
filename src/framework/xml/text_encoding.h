#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class TCharset;

// A byte that is no character of the encoding the text is read in.
class ETextDecoding : public std::runtime_error {
public:
  ETextDecoding(const std::string& encoding, std::size_t offset, unsigned char byte);
  std::string Encoding;
  // Offset of the byte in the bytes being decoded.
  std::size_t Offset;
  unsigned char Byte;
};

// The text encodings files are read and written in: UTF-8 (written without a byte-order
// mark), UTF-16 in either byte order, single-byte text (Windows-1252), and any other
// character set an XML declaration names that the system's iconv reads (see Named).
// All encoding objects are shared constants; nobody frees them.
class TTextEncoding {
public:
  enum class TKind { UTF8, UTF16LE, UTF16BE, Ansi, Charset };

  static const TTextEncoding& UTF8();
  static const TTextEncoding& UTF16LE();
  static const TTextEncoding& UTF16BE();
  static const TTextEncoding& Ansi();
  // The encoding of a character set name such as "ISO-8859-2", "windows-1251" or
  // "US-ASCII" (UTF-8 gives UTF8(), Windows-1252 Ansi()); nullptr for a name iconv does not know, a
  // stateful set, or one that changes the ASCII characters of XML markup. Thread-safe.
  static const TTextEncoding* Named(std::string_view name);

  TKind Kind() const { return kind_; }
  // 65001, 1200, 1201 or 1252; for other sets the Windows code page of a WINDOWS-125x or
  // ISO-8859 set (28591 for ISO-8859-1), else 0.
  int CodePage() const;
  // The name an XML declaration gives the encoding ("UTF-16" for both byte orders).
  std::string Name() const;
  // The byte-order mark a writer puts first: none for UTF-8 and single-byte text.
  std::string GetPreamble() const;
  // UTF-8 text to bytes of this encoding; `lossless` tells whether every character fit.
  std::string GetBytes(std::string_view utf8, bool* lossless = nullptr) const;
  // Appends the UTF-8 form of `count` bytes of this encoding to `out`. UTF-8 bytes are
  // copied as they stand; bytes that are no character of another set become U+FFFD.
  void AppendString(const char* bytes, std::size_t count, std::string& out) const;
  // As AppendString, for the whole characters at the start of the bytes: returns the
  // bytes they take, fewer than count only when a character of a multi-byte set is cut
  // off at the end. Raises ETextDecoding at a byte that is no character of a set named
  // with Named (the other encodings decode every byte).
  std::size_t AppendCharacters(const char* bytes, std::size_t count, std::string& out) const;
  // Number of bytes the UTF-8 text takes in this encoding (for text that came from
  // AppendString of the same encoding).
  std::size_t ByteCount(std::string_view utf8) const;

private:
  explicit TTextEncoding(TKind kind) : kind_(kind) {}
  explicit TTextEncoding(std::shared_ptr<const TCharset> charset);
  TKind kind_;
  std::shared_ptr<const TCharset> charset_;
};
