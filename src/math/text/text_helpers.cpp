/*
 * Splits quoted text into items, strips characters, and shortens, wraps or abbreviates texts.
 * Functions that count characters use the offset table from CharStarts, in which entries k and k +
 * 1 bound character k, so cuts fall between UTF-8 characters. Split drops the empty items between
 * separators, while ParseDelimitedFields is a scanner of its own that keeps empty fields.
 */
#include "math/text/text_helpers.h"

#include <algorithm>

namespace {

// Byte offsets of the characters of s, plus s.size() at the end. A byte that does not
// start a valid UTF-8 sequence counts as a character of its own.
std::vector<size_t> CharStarts(std::string_view s)
{
  std::vector<size_t> starts;
  starts.reserve(s.size() + 1);
  size_t i = 0;
  while (i < s.size()) {
    starts.push_back(i);
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80           ? 1
                 : (b >> 5) == 0x6  ? 2
                 : (b >> 4) == 0xE  ? 3
                 : (b >> 3) == 0x1E ? 4
                                    : 1;
    if (i + len > s.size()) len = 1;
    // A byte that is no continuation byte cuts len to 1, which also ends this loop, so the bytes
    // E2 82 62 count as three characters.
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) len = 1;
    i += len;
  }
  starts.push_back(s.size());
  return starts;
}

// True when C is exactly one character.
bool IsOneChar(std::string_view C)
{
  return !C.empty() && CharStarts(C).size() == 2;
}

// The loop shared by SplitQuoted and SplitQuotedMax; stops after max items.
std::vector<std::string> Split(std::string_view S, char sep, size_t max)
{
  std::vector<std::string> list;
  while (list.size() < max && S.find(sep) != std::string_view::npos) {
    if (S.front() == sep) {
      S.remove_prefix(1);
      continue;
    }
    // The separator is left in S and dropped by the next pass, so a,,b gives a and b with no empty
    // item between.
    if (S.front() != '"') {
      const size_t end = S.find(sep);
      list.emplace_back(S.substr(0, end));
      S.remove_prefix(end);
      continue;
    }
    S.remove_prefix(1);
    const size_t close = S.find('"');
    if (close == std::string_view::npos) {
      list.emplace_back(S);
      S = {};
    } else {
      list.emplace_back(S.substr(0, close));
      S.remove_prefix(close + 1);
    }
  }
  if (!S.empty()) list.push_back(StripOuterChar(S, "\""));
  return list;
}

}  // namespace

std::vector<std::string> SplitQuoted(std::string_view S, char sep)
{
  return Split(S, sep, SIZE_MAX);
}

std::vector<std::string> SplitQuotedMax(std::string_view S, char sep, int32_t max)
{
  // A negative max would become a huge size_t in the cast, so it counts as 0.
  return Split(S, sep, max < 0 ? 0 : static_cast<size_t>(max));
}

std::vector<std::string> ParseDelimitedFields(std::string_view S, char sep)
{
  std::vector<std::string> fields;
  std::string field;
  bool inQuotes = false, quoted = false;
  auto add = [&] {
    // A field that contained a quote keeps its outer blanks; others are trimmed.
    fields.push_back(quoted ? field : Trim(field));
    field.clear();
    quoted = false;
  };
  for (size_t i = 0; i < S.size(); ++i) {
    const char c = S[i];
    if (c == '"') {
      // Inside quotes a doubled quote stands for one: "a""b" gives a"b.
      if (inQuotes && i + 1 < S.size() && S[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = true;
        inQuotes = !inQuotes;
      }
    } else if (c != sep || inQuotes) {
      field += c;
    } else {
      add();
      // With a blank as separator a run counts as one, though a leading blank still yields an
      // empty first field.
      if (sep == ' ')
        while (i + 1 < S.size() && S[i + 1] == ' ') ++i;
    }
  }
  // No separator follows the last field, so "a," gives a and an empty field, and an empty text
  // gives one empty field.
  add();
  return fields;
}

std::string StripLeadingChar(std::string_view S, std::string_view C)
{
  // An empty C would match again and again without shortening S, so the loop below would never
  // end.
  if (!IsOneChar(C)) return std::string(S);
  while (S.starts_with(C)) S.remove_prefix(C.size());
  return std::string(S);
}

std::string StripTrailingChar(std::string_view S, std::string_view C)
{
  if (!IsOneChar(C)) return std::string(S);
  while (S.ends_with(C)) S.remove_suffix(C.size());
  return std::string(S);
}

std::string StripOuterChar(std::string_view S, std::string_view C)
{
  return StripTrailingChar(StripLeadingChar(S, C), C);
}

std::string StripAmpersands(std::string_view S)
{
  std::string out;
  // Working by bytes is enough, as '&' cannot occur inside a multi-byte UTF-8 character.
  for (char c : S)
    if (c != '&') out += c;
  return out;
}

std::string CompactName8(std::string_view S)
{
  const std::vector<size_t> starts = CharStarts(S);
  std::string out;
  int taken = 0;
  for (size_t k = 0; k + 1 < starts.size() && taken < 8; ++k) {
    if (S[starts[k]] == ' ') continue;
    out += S.substr(starts[k], starts[k + 1] - starts[k]);
    ++taken;
  }
  return out;
}

std::string WordInitials(std::string_view S)
{
  std::string out;
  for (const std::string& word : SplitQuoted(S, ' ')) {
    const std::vector<size_t> starts = CharStarts(word);
    // An empty quoted item has no first character, and its offset table holds just the end.
    if (starts.size() > 1) out += word.substr(0, starts[1]);
  }
  return out;
}

std::string EllipsizeMiddle(std::string_view S, int32_t n)
{
  const std::vector<size_t> starts = CharStarts(S);
  const int64_t length = static_cast<int64_t>(starts.size()) - 1;
  if (length <= n) return std::string(S);
  // For n = 10 and 20 characters k is 3: three from the front, the dots and four from the end make
  // 10. At n = 1 both parts clamp to 0 and just the dots remain.
  const int64_t k = (static_cast<int64_t>(n) - 3) / 2;
  const int64_t head = k < 0 ? 0 : k;
  const int64_t tail = k + 1 < 0 ? 0 : k + 1;
  return std::string(S.substr(0, starts[head])) + "..." +
         std::string(S.substr(starts[length - tail]));
}

std::string WrapTextIndented(std::string_view S, int32_t width, int32_t tabs)
{
  const std::vector<size_t> starts = CharStarts(S);
  const size_t length = starts.size() - 1;
  // A width below 1 puts the whole text on one line. Seven characters at width 3 give lines of 3,
  // 3 and 1.
  const size_t step = width < 1 ? (length == 0 ? 1 : length) : static_cast<size_t>(width);
  const std::string indent(tabs < 0 ? 0 : static_cast<size_t>(tabs), '\t');
  std::string out;
  for (size_t k = 0; k < length; k += step) {
    const size_t end = std::min(k + step, length);
    out += indent;
    out += S.substr(starts[k], starts[end] - starts[k]);
    out += '\n';
  }
  return out;
}

std::string NumberedNamePattern(std::string_view S, int32_t& first, int32_t& last)
{
  const std::vector<size_t> starts = CharStarts(S);
  const int64_t length = static_cast<int64_t>(starts.size()) - 1;
  auto charAt = [&](int64_t k) { return S[starts[k]]; };
  auto isDigit = [&](int64_t k) {
    return starts[k + 1] - starts[k] == 1 && charAt(k) >= '0' && charAt(k) <= '9';
  };
  int64_t end = length - 1;
  while (end >= 0 && !isDigit(end)) --end;
  if (end < 0) {
    first = last = 0;
    return {};
  }
  int64_t begin = end;
  while (begin > 0 && isDigit(begin - 1)) --begin;
  // The sign joins the number: img-007.png gives first 4, last 7 and the pattern img[4].png,
  // counted in characters from 1.
  if (begin > 0 && (charAt(begin - 1) == '+' || charAt(begin - 1) == '-')) --begin;
  first = static_cast<int32_t>(begin + 1);
  last = static_cast<int32_t>(end + 1);
  return std::string(S.substr(0, starts[begin])) + "[" + std::to_string(end - begin + 1) + "]" +
         std::string(S.substr(starts[end + 1]));
}

std::string Trim(std::string_view S)
{
  // Control characters are trimmed like blanks; the unsigned casts keep bytes from 0x80 up from
  // counting as such.
  size_t b = 0, e = S.size();
  while (b < e && static_cast<unsigned char>(S[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(S[e - 1]) <= ' ') --e;
  return std::string(S.substr(b, e - b));
}

std::string AsciiLower(std::string S)
{
  for (char& c : S)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return S;
}
