#include "framework/text/ansi_codepage.h"

#include <array>
#include <cstdint>
#include <cwctype>

namespace {

// Code points of the bytes 80..9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t AnsiCodePoint(unsigned char b)
{
  return (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : b;
}

}  // namespace

bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& c)
{
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    c = b0;
    ++i;
    return true;
  }
  int extra = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return false;
  }
  if (i + extra >= s.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
    ++i;
    return false;
  }
  i += extra + 1;
  return true;
}

namespace {

void AppendUtf16Unit(char16_t u, bool bigEndian, std::string& out)
{
  const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
  if (bigEndian) {
    out.push_back(hi);
    out.push_back(lo);
  } else {
    out.push_back(lo);
    out.push_back(hi);
  }
}

}  // namespace

void AppendUtf8(char32_t c, std::string& out)
{
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string AnsiToUtf8(std::string_view ansi)
{
  std::string out;
  out.reserve(ansi.size() + ansi.size() / 8);
  for (const char ch : ansi) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out.push_back(ch);
    else
      AppendUtf8(AnsiCodePoint(b), out);
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8, bool* lossless)
{
  std::string out;
  out.reserve(utf8.size());
  bool exact = true;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    if (!NextCodePoint(utf8, i, c)) {
      out.push_back('?');
      exact = false;
      continue;
    }
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    int found = -1;
    for (int k = 0; k < 32 && found < 0; ++k)
      if (kHighControls[k] == c) found = k;
    if (found >= 0) {
      out.push_back(static_cast<char>(0x80 + found));
    } else {
      out.push_back('?');
      exact = false;
    }
  }
  if (lossless) *lossless = exact;
  return out;
}

void AppendUtf16AsUtf8(const char* data, std::size_t count, bool bigEndian, std::string& out)
{
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const std::size_t units = count / 2;
  auto unit = [&](std::size_t k) -> char16_t {
    return bigEndian ? static_cast<char16_t>((p[2 * k] << 8) | p[2 * k + 1])
                     : static_cast<char16_t>(p[2 * k] | (p[2 * k + 1] << 8));
  };
  for (std::size_t k = 0; k < units; ++k) {
    const char16_t u = unit(k);
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u >= 0xD800 && u < 0xDC00 && k + 1 < units) {
      const char16_t v = unit(k + 1);
      if (v >= 0xDC00 && v < 0xE000) {
        AppendUtf8(0x10000 + ((char32_t(u) - 0xD800) << 10) + (v - 0xDC00), out);
        ++k;
      } else {
        AppendUtf8(0xFFFD, out);
      }
    } else if (u >= 0xD800 && u < 0xE000) {
      AppendUtf8(0xFFFD, out);
    } else {
      AppendUtf8(u, out);
    }
  }
}

std::string Utf16ToUtf8(std::string_view utf16, bool bigEndian)
{
  std::string out;
  out.reserve(utf16.size() / 2);
  AppendUtf16AsUtf8(utf16.data(), utf16.size(), bigEndian, out);
  return out;
}

std::string Utf8ToUtf16(std::string_view utf8, bool bigEndian)
{
  std::string out;
  out.reserve(utf8.size() * 2);
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    if (!NextCodePoint(utf8, i, c)) c = 0xFFFD;
    if (c >= 0x10000) {
      c -= 0x10000;
      AppendUtf16Unit(static_cast<char16_t>(0xD800 + (c >> 10)), bigEndian, out);
      AppendUtf16Unit(static_cast<char16_t>(0xDC00 + (c & 0x3FF)), bigEndian, out);
    } else {
      AppendUtf16Unit(static_cast<char16_t>(c), bigEndian, out);
    }
  }
  return out;
}

std::size_t Utf16UnitCount(std::string_view utf8)
{
  std::size_t n = 0;
  for (const char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if ((b & 0xC0) != 0x80) n += (b >= 0xF0) ? 2 : 1;
  }
  return n;
}

std::size_t CodePointCount(std::string_view utf8)
{
  std::size_t n = 0;
  for (const char ch : utf8)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

bool SameTextInLocale(std::string_view a, std::string_view b)
{
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::size_t fromA = i, fromB = j;
    char32_t ca = 0, cb = 0;
    const bool validA = NextCodePoint(a, i, ca), validB = NextCodePoint(b, j, cb);
    if (!validA || !validB) {
      if (a.substr(fromA, i - fromA) != b.substr(fromB, j - fromB)) return false;
      continue;
    }
    if (ca != cb && std::towlower(static_cast<std::wint_t>(ca)) !=
                        std::towlower(static_cast<std::wint_t>(cb)))
      return false;
  }
  return i == a.size() && j == b.size();
}
