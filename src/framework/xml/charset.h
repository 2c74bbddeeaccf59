#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// A character set known to the system's iconv, such as "ISO-8859-2", "windows-1251",
// "US-ASCII" or "Shift_JIS". Single-byte sets are read through a table of their 256
// bytes, so every byte stays one character; others go through iconv.
class TCharset {
public:
  // nullptr when iconv does not know the name, or the set is stateful (its bytes mean
  // different characters after a shift sequence: byte positions in such text cannot be
  // worked out from the characters) or changes the ASCII characters of XML markup.
  static std::unique_ptr<TCharset> Open(std::string_view name);

  const std::string& Name() const { return name_; }
  bool SingleByte() const { return singleByte_; }

  // Appends the UTF-8 form of the whole characters at the start of the bytes and returns
  // the number of bytes they take (fewer than count only when the last character is cut
  // off). With `strict` a byte that is no character of the set raises ETextDecoding;
  // otherwise it becomes U+FFFD.
  std::size_t Decode(const char* bytes, std::size_t count, std::string& out, bool strict) const;
  // UTF-8 text to bytes of the set; a character the set cannot hold becomes "?" and sets
  // `lossless` to false.
  std::string Encode(std::string_view utf8, bool* lossless) const;
  // Number of bytes the UTF-8 text takes in the set.
  std::size_t ByteCount(std::string_view utf8) const;

private:
  static constexpr char32_t kNoCharacter = 0xFFFFFFFF;
  std::string name_;
  bool singleByte_ = false;
  std::array<char32_t, 256> characters_{};
  std::unordered_map<char32_t, unsigned char> bytes_;
};
