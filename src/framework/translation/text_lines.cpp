#include "framework/translation/text_lines.h"

#include <fstream>
#include <sstream>

#include "framework/text/ansi_codepage.h"

bool ReadTextFileLines(const std::string& fileName, std::vector<std::string>& lines)
{
  lines.clear();
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  std::string text = buffer.str();
  if (text.starts_with("\xFF\xFE"))
    text = Utf16ToUtf8(std::string_view(text).substr(2), false);
  else if (text.starts_with("\xFE\xFF"))
    text = Utf16ToUtf8(std::string_view(text).substr(2), true);
  else if (text.starts_with("\xEF\xBB\xBF"))
    text.erase(0, 3);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return true;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

namespace {

std::string_view Trimmed(std::string_view s)
{
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<TIniValue> IniSectionValues(const std::vector<std::string>& lines,
                                        std::string_view section)
{
  std::vector<TIniValue> values;
  bool inside = false;
  for (const std::string& line : lines) {
    const std::string_view t = Trimmed(line);
    if (t.starts_with('[')) {
      const auto close = t.find(']');
      inside =
          close != std::string_view::npos && SameTextIgnoringCase(t.substr(1, close - 1), section);
      continue;
    }
    if (!inside || t.empty() || t.front() == ';') continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    values.push_back(
        {std::string(Trimmed(std::string_view(line).substr(0, eq))), line.substr(eq + 1)});
  }
  return values;
}

std::string IniReadString(const std::vector<std::string>& lines, std::string_view section,
                          std::string_view key, const std::string& fallback)
{
  for (const TIniValue& v : IniSectionValues(lines, section))
    if (SameTextIgnoringCase(v.key, key)) return v.value;
  return fallback;
}
