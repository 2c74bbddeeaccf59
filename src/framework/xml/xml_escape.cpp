/*
 * Converts text to and from its escaped XML form and replaces characters that XML cannot hold. The
 * attribute form runs over the finished output of the content form, so the ampersands of the
 * references it adds are not escaped again. Unescaping is one left-to-right scan that tries the
 * named entities first and then the numeric helper, which appends its character to the output
 * itself. A helper result of 0 means that nothing was appended.
 */
#include "framework/xml/xml_escape.h"

#include <cstdint>

#include "framework/text/ansi_codepage.h"

namespace {

// Decodes "&#NN;" or "&#xHH;" at the start of s; returns the length consumed, 0 when
// s holds no valid reference there.
std::size_t NumericReference(std::string_view s, std::string& out)
{
  if (s.size() < 4 || s[1] != '#') return 0;
  std::size_t i = 2;
  // Only a lower-case x marks hexadecimal; "&#X41;" fails the digit test and is rejected.
  const bool hex = s[i] == 'x';
  if (hex) ++i;
  const std::size_t first = i;
  uint32_t value = 0;
  for (; i < s.size() && s[i] != ';'; ++i) {
    const char c = s[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return 0;
    value = value * (hex ? 16 : 10) + digit;
    // Testing inside the loop keeps value small enough that the next multiplication cannot wrap
    // uint32_t, however many digits follow.
    if (value > 0x10FFFF) return 0;
  }
  // Catches "&#x;", which has no digits, and a reference that never reaches its semicolon.
  if (i == first || i >= s.size()) return 0;
  if (value == 0 || (value >= 0xD800 && value < 0xE000)) return 0;
  AppendUtf8(value, out);
  return i + 1;
}

}  // namespace

std::string XMLEscape(std::string_view s)
{
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (const char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      case '>': out += "&gt;"; break;
      case '<': out += "&lt;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string XMLEscapeAttribute(std::string_view s)
{
  std::string out;
  for (const char c : XMLEscape(s)) {
    switch (c) {
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string XMLUnescape(std::string_view s)
{
  struct Entity {
    std::string_view name;
    char c;
  };
  static constexpr Entity kEntities[] = {
      {"&apos;", '\''}, {"&quot;", '"'}, {"&gt;", '>'}, {"&lt;", '<'}, {"&amp;", '&'}};
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t amp = s.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(s.substr(i));
      break;
    }
    out.append(s.substr(i, amp - i));
    const std::string_view rest = s.substr(amp);
    std::size_t used = 0;
    for (const Entity& e : kEntities)
      if (rest.starts_with(e.name)) {
        out.push_back(e.c);
        used = e.name.size();
        break;
      }
    if (used == 0) used = NumericReference(rest, out);
    if (used == 0) {
      // Only the ampersand is consumed, so whatever follows it is still examined: "&&lt;" gives
      // "&<".
      out.push_back('&');
      used = 1;
    }
    i = amp + used;
  }
  return out;
}

std::string XmlCharacters(std::string_view s)
{
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t c = 0;
    const std::size_t start = i;
    // The loop has no increment of its own; progress depends on NextCodePoint moving i, also when
    // it reads no character.
    const bool read = NextCodePoint(s, i, c);
    const bool allowed =
        read && (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') && c != 0xFFFE && c != 0xFFFF;
    if (allowed)
      out.append(s.substr(start, i - start));
    else
      AppendUtf8(0xFFFD, out);
  }
  return out;
}
