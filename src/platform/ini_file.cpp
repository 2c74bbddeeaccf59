/*
 * Holds an INI text as a list of lines, each with its raw text beside the section name or the key
 * and value parsed from it. The constructor fills the list, lookups walk it through ForEachEntry,
 * and edits replace, insert or erase single lines. Text joins the raw parts again, so untouched
 * lines keep their spelling. Edits stay in memory until UpdateFile is called. Line indexes hold
 * only until the next insertion or erasure.
 */
#include "platform/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "framework/files/file_io.h"
#include "framework/text/format_settings.h"

namespace {

constexpr size_t npos = std::string::npos;

// The result is a view into s and must not outlive the text behind it. Text of blanks alone gives
// an empty view.
std::string_view Trim(std::string_view s)
{
  const char* blanks = " \t\f\v\r\n";
  size_t first = s.find_first_not_of(blanks);
  if (first == npos) return {};
  size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

bool SameText(std::string_view a, std::string_view b)
{
  // Only A to Z are folded; the bytes of other UTF-8 letters must match exactly. The size test
  // comes first because std::equal takes its length from a alone.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

bool HasLineBreak(std::string_view s)
{
  return s.find_first_of("\r\n") != npos;
}

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName))
{
  // With the error code, a failing existence check does not throw but counts as a missing file.
  std::error_code ec;
  if (!std::filesystem::exists(fileName_, ec)) return;
  Parse(ReadWholeFile(fileName_));
}

void IniFile::Parse(std::string_view text)
{
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // The first line break found decides for the whole file, since Text puts the same one after
  // every line.
  size_t firstBreak = text.find_first_of("\r\n");
  if (firstBreak != npos && text[firstBreak] == '\r' && firstBreak + 1 < text.size() &&
      text[firstBreak + 1] == '\n')
    lineBreak_ = "\r\n";
  StringList split;
  split.SetText(text);
  for (const std::string& raw : split) {
    Line line;
    line.raw = raw;
    std::string_view t = Trim(raw);
    if (t.starts_with('[') && t.find(']') != npos) {
      line.kind = Line::Kind::Section;
      // The name runs to the last bracket: "[a]b]" gives "a]b". Text after that bracket stays in
      // raw only.
      line.name = Trim(t.substr(1, t.rfind(']') - 1));
    } else if (!t.empty() && t[0] != ';' && t[0] != '#' && t.find('=') != npos) {
      line.kind = Line::Kind::Entry;
      // Only the first '=' separates, so "a=b=c" is key "a" with value "b=c".
      size_t eq = t.find('=');
      line.name = Trim(t.substr(0, eq));
      line.value = Trim(t.substr(eq + 1));
    }
    lines_.push_back(std::move(line));
  }
}

template <typename F>
void IniFile::ForEachEntry(std::string_view section, F&& f) const
{
  // Lines before the first header belong to no section. Each header sets the flag anew, which is
  // how repeated sections are all visited. The callback must not insert or erase lines, as the
  // walk holds a reference into the list.
  bool inside = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Line::Kind::Section)
      inside = SameText(line.name, section);
    else if (inside && line.kind == Line::Kind::Entry)
      f(i, line);
  }
}

size_t IniFile::FindEntry(std::string_view section, std::string_view key) const
{
  size_t found = npos;
  ForEachEntry(section, [&](size_t i, const Line& line) {
    // The walk does not stop at a hit, so the test for npos is what keeps the first occurrence.
    if (found == npos && SameText(line.name, key)) found = i;
  });
  return found;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const
{
  size_t i = FindEntry(section, key);
  return i == npos ? std::string(fallback) : lines_[i].value;
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const
{
  size_t i = FindEntry(section, key);
  return i == npos ? fallback : StrToIntDef(lines_[i].value, fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
  // The fallback travels as 1 or 0, so it also comes back when the value is not a number.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
  // All checks come before the first change, so a refused call leaves the lines as they were. They
  // refuse text that Parse would read back as something else, such as a key starting with ';',
  // which would become a comment.
  if (Trim(section).empty() || HasLineBreak(section) || section.find(']') != npos)
    throw std::invalid_argument("Invalid INI section name \"" + std::string(section) + "\"");
  std::string_view k = Trim(key);
  if (k.empty() || HasLineBreak(key) || k.find('=') != npos || k[0] == '[' || k[0] == ';' ||
      k[0] == '#')
    throw std::invalid_argument("Invalid INI key \"" + std::string(key) + "\"");
  if (HasLineBreak(value))
    throw std::invalid_argument("INI value of \"" + std::string(key) + "\" contains a line break");

  Line entry;
  entry.kind = Line::Kind::Entry;
  entry.name = k;
  entry.value = Trim(value);
  // raw keeps the blanks around the value while the value field is trimmed, so ReadString gives
  // the same result before and after saving and reloading.
  entry.raw = entry.name + "=" + std::string(value);

  size_t first = FindEntry(section, key);
  if (first != npos) {
    lines_[first] = std::move(entry);
    // Later duplicates are collected first, then erased from the highest index down, so no erasure
    // shifts an index still to be used.
    std::vector<size_t> later;
    ForEachEntry(section, [&](size_t i, const Line& line) {
      if (i > first && SameText(line.name, key)) later.push_back(i);
    });
    for (auto it = later.rbegin(); it != later.rend(); ++it)
      lines_.erase(lines_.begin() + std::ptrdiff_t(*it));
    return;
  }
  // Append after the last non-blank line of the section's first occurrence.
  size_t header = npos;
  for (size_t i = 0; i < lines_.size() && header == npos; ++i)
    if (lines_[i].kind == Line::Kind::Section && SameText(lines_[i].name, section)) header = i;
  if (header == npos) {
    // A blank line sets the new section apart, unless the text is empty or already ends in one.
    if (!lines_.empty() && !Trim(lines_.back().raw).empty()) lines_.push_back(Line{});
    Line head;
    head.kind = Line::Kind::Section;
    head.name = Trim(section);
    head.raw = "[" + head.name + "]";
    lines_.push_back(std::move(head));
    lines_.push_back(std::move(entry));
    return;
  }
  // With the header at 2, entries at 3 and 4, a blank at 5 and the next header at 6, the new line
  // goes in at 5, so the blank still separates the sections. In a section without content it goes
  // right below the header.
  size_t insertAt = header + 1;
  for (size_t i = header + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i)
    if (!Trim(lines_[i].raw).empty()) insertAt = i + 1;
  lines_.insert(lines_.begin() + std::ptrdiff_t(insertAt), std::move(entry));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
  WriteString(section, key, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) const
{
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
    return line.kind == Line::Kind::Section && SameText(line.name, section);
  });
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const
{
  return FindEntry(section, key) != npos;
}

StringList IniFile::ReadSections() const
{
  StringList names;
  for (const Line& line : lines_)
    if (line.kind == Line::Kind::Section && names.IndexOf(line.name) < 0) names.Add(line.name);
  return names;
}

StringList IniFile::ReadSection(std::string_view section) const
{
  StringList keys;
  ForEachEntry(section, [&](size_t, const Line& line) {
    if (keys.IndexOf(line.name) < 0) keys.Add(line.name);
  });
  return keys;
}

void IniFile::EraseSection(std::string_view section)
{
  // The flag lives outside the predicate and carries over from line to line, so this relies on
  // lines being tested front to back. The header goes too, along with comments and blanks up to
  // the next header.
  bool inside = false;
  std::erase_if(lines_, [&](const Line& line) {
    if (line.kind == Line::Kind::Section) inside = SameText(line.name, section);
    return inside;
  });
}

void IniFile::DeleteKey(std::string_view section, std::string_view key)
{
  std::vector<size_t> hits;
  ForEachEntry(section, [&](size_t i, const Line& line) {
    if (SameText(line.name, key)) hits.push_back(i);
  });
  // Erased back to front so that the remaining indexes stay right.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it)
    lines_.erase(lines_.begin() + std::ptrdiff_t(*it));
}

std::string IniFile::Text() const
{
  std::string text;
  // The last line gets a break as well, so a file that ended without one gains it.
  for (const Line& line : lines_) {
    text += line.raw;
    text += lineBreak_;
  }
  return text;
}

void IniFile::UpdateFile() const
{
  WriteFileAtomically(fileName_, Text());
}
