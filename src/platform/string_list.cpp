#include "platform/string_list.h"

#include <algorithm>

namespace {

unsigned char Lower(unsigned char c)
{
  return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

bool IsBlankOrControl(char c)
{
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= ' ';
}

}  // namespace

bool StringList::SameText(std::string_view a, std::string_view b) const
{
  if (CaseSensitive) return a == b;
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Lower(static_cast<unsigned char>(x)) == Lower(static_cast<unsigned char>(y));
         });
}

int StringList::Add(std::string item)
{
  items_.push_back(std::move(item));
  return Count() - 1;
}

int StringList::IndexOf(std::string_view text) const
{
  for (int i = 0; i < Count(); ++i)
    if (SameText(items_[static_cast<size_t>(i)], text)) return i;
  return -1;
}

void StringList::SetText(std::string_view text)
{
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  items_ = std::move(lines);
}

void StringList::SetDelimitedText(std::string_view text)
{
  std::vector<std::string> fields;
  size_t p = 0;
  const size_t n = text.size();
  auto skipBlanks = [&] {
    if (!StrictDelimiter)
      while (p < n && IsBlankOrControl(text[p])) ++p;
  };
  skipBlanks();
  while (p < n) {
    std::string field;
    if (text[p] == QuoteChar) {
      ++p;
      while (p < n) {
        if (text[p] == QuoteChar) {
          if (p + 1 < n && text[p + 1] == QuoteChar) {
            field += QuoteChar;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        field += text[p++];
      }
    } else {
      size_t start = p;
      while (p < n && text[p] != Delimiter && (StrictDelimiter || !IsBlankOrControl(text[p]))) ++p;
      field.assign(text.substr(start, p - start));
    }
    fields.push_back(std::move(field));
    skipBlanks();
    if (p < n && text[p] == Delimiter) {
      if (p + 1 == n) fields.emplace_back();
      ++p;
      skipBlanks();
    }
  }
  items_ = std::move(fields);
}

void StringList::SetCommaText(std::string_view text)
{
  StringList parsed;
  parsed.SetDelimitedText(text);
  items_ = std::move(parsed.items_);
}
