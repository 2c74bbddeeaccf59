#include "platform/string_list.h"

#include <algorithm>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"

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

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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

void StringList::Insert(int index, std::string item)
{
  if (index < 0 || index > Count()) throw std::out_of_range("List index out of bounds");
  items_.insert(items_.begin() + index, std::move(item));
}

void StringList::Delete(int index)
{
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds");
  items_.erase(items_.begin() + index);
}

void StringList::Exchange(int a, int b)
{
  std::swap(items_.at(static_cast<size_t>(a)), items_.at(static_cast<size_t>(b)));
}

int StringList::IndexOf(std::string_view text) const
{
  for (int i = 0; i < Count(); ++i)
    if (SameText(items_[static_cast<size_t>(i)], text)) return i;
  return -1;
}

std::string StringList::Name(int index) const
{
  const std::string& s = items_.at(static_cast<size_t>(index));
  size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string StringList::ValueFromIndex(int index) const
{
  const std::string& s = items_.at(static_cast<size_t>(index));
  size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

int StringList::IndexOfName(std::string_view name) const
{
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = items_[static_cast<size_t>(i)];
    size_t eq = s.find('=');
    if (eq != std::string::npos && SameText(std::string_view(s).substr(0, eq), name)) return i;
  }
  return -1;
}

std::string StringList::Value(std::string_view name) const
{
  int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void StringList::SetValue(std::string_view name, std::string_view value)
{
  int i = IndexOfName(name);
  std::string entry = std::string(name) + "=" + std::string(value);
  if (value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i >= 0) {
    items_[static_cast<size_t>(i)] = std::move(entry);
  } else {
    Add(std::move(entry));
  }
}

std::string StringList::Text() const
{
  std::string text;
  for (const std::string& s : items_) {
    text += s;
    text += LineBreak;
  }
  return text;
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

std::string StringList::DelimitedText() const
{
  if (Count() == 1 && items_[0].empty()) return std::string(2, QuoteChar);
  std::string result;
  for (size_t i = 0; i < items_.size(); ++i) {
    const std::string& s = items_[i];
    bool quote = std::any_of(s.begin(), s.end(), [this](char c) {
      return c == Delimiter || c == QuoteChar || c == '\0' ||
             (!StrictDelimiter && IsBlankOrControl(c));
    });
    if (i > 0) result += Delimiter;
    if (!quote) {
      result += s;
      continue;
    }
    result += QuoteChar;
    for (char c : s) {
      if (c == QuoteChar) result += QuoteChar;
      result += c;
    }
    result += QuoteChar;
  }
  return result;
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

std::string StringList::CommaText() const
{
  StringList copy;
  copy.items_ = items_;
  return copy.DelimitedText();
}

void StringList::SetCommaText(std::string_view text)
{
  StringList parsed;
  parsed.SetDelimitedText(text);
  items_ = std::move(parsed.items_);
}

void StringList::Sort()
{
  if (CaseSensitive) {
    std::stable_sort(items_.begin(), items_.end());
    return;
  }
  std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return Lower(static_cast<unsigned char>(x)) < Lower(static_cast<unsigned char>(y));
    });
  });
}

void StringList::LoadFromFile(const std::string& fileName)
{
  std::string bytes = ReadWholeFile(fileName);
  std::string_view text(bytes);
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  SetText(text);
}

void StringList::LoadFromStream(Stream& stream)
{
  std::string bytes(static_cast<size_t>(std::max<int64_t>(0, stream.Size() - stream.Position())),
                    '\0');
  bytes.resize(static_cast<size_t>(stream.Read(bytes.data(), static_cast<int64_t>(bytes.size()))));
  std::string_view text(bytes);
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  SetText(text);
}

void StringList::SaveToFile(const std::string& fileName) const
{
  WriteFileAtomically(fileName, Text());
}

void StringList::SaveToStream(Stream& stream) const
{
  std::string text = Text();
  stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}
