#include "print/office/office_text.h"

#include "framework/xml/xml_escape.h"

std::vector<std::string> OfficeTextLines(std::string_view text)
{
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\v' && text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(XmlCharacters(text.substr(start, i - start)));
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}
