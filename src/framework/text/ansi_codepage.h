#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Conversions between UTF-8 (the program's string form) and the other text forms
// files use: single-byte text, which is Windows-1252 everywhere, and UTF-16 in
// either byte order.
//
// Windows-1252 is taken as a total mapping: the five bytes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the same value, so
// every byte string survives AnsiToUtf8 followed by Utf8ToAnsi unchanged.

// Single-byte text to UTF-8; never fails.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to single-byte text. A character without a single-byte form, and each
// byte of an invalid UTF-8 sequence, becomes "?"; `lossless` (when given) is set
// to false in that case and to true otherwise.
std::string Utf8ToAnsi(std::string_view utf8, bool* lossless = nullptr);

// Appends the UTF-8 form of `count` bytes of UTF-16 (little- or big-endian) to
// `out`. `count` should be even; a trailing odd byte is ignored. A lone surrogate
// becomes U+FFFD.
void AppendUtf16AsUtf8(const char* data, std::size_t count, bool bigEndian, std::string& out);
std::string Utf16ToUtf8(std::string_view utf16, bool bigEndian);

// UTF-8 to UTF-16 bytes in the given order; invalid UTF-8 bytes become U+FFFD.
std::string Utf8ToUtf16(std::string_view utf8, bool bigEndian);

// Reads the UTF-8 code point at byte `i` of `s` (i < s.size()) and advances `i` past it;
// returns false, advancing one byte, on an invalid, overlong or truncated sequence or an
// encoded surrogate.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& c);

// Whether two UTF-8 texts are equal when letter case is ignored, by the case rules of
// the current locale (the user's once the program has set it up); bytes that are not
// UTF-8 compare as they are.
bool SameTextInLocale(std::string_view a, std::string_view b);

// Appends the UTF-8 form of one code point (at most 10FFFF).
void AppendUtf8(char32_t c, std::string& out);

// Number of UTF-16 code units (2 bytes each) the UTF-8 text takes.
std::size_t Utf16UnitCount(std::string_view utf8);

// Number of code points of the UTF-8 text (bytes other than continuation bytes);
// this is the single-byte length of text that came from AnsiToUtf8.
std::size_t CodePointCount(std::string_view utf8);
