#include "print/office/office_text.h"

std::vector<std::string> OfficeTextLines(std::string_view text)
{
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\v' || c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else if (c == '\t' || static_cast<unsigned char>(c) >= 0x20) {
      lines.back() += c;
    }
  }
  return lines;
}

std::string WithoutControlCharacters(std::string_view text)
{
  std::string kept;
  for (const char c : text)
    if (c == '\t' || static_cast<unsigned char>(c) >= 0x20) kept += c;
  return kept;
}
