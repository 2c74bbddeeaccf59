/*
 * Converts between text or bytes and colour components without touching any widget. Parsing
 * answers false instead of correcting a bad cell, and the file writer answers its error as text,
 * so the editor decides what the user sees.
 */
#include "app/options/colour_map_text.h"

#include <cstdio>

#include "framework/files/file_io.h"
#include "framework/text/format_settings.h"
#include "framework/text/text_lines.h"

namespace {

bool IsBlank(char c)
{
  // Without the cast, bytes above 127 would be negative where char is signed and would count as
  // blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

bool ParseColourComponent(const std::string& text, uint8_t& value)
{
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  // At most three characters remain, so number cannot pass 999; "0255" is refused for its length
  // although its value would fit.
  if (first == last || last - first > 3) return false;
  int number = 0;
  for (size_t i = first; i < last; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
  }
  if (number > 255) return false;
  // Written only on success: Preview and pasting rely on a refused text leaving value untouched.
  value = static_cast<uint8_t>(number);
  return true;
}

std::vector<std::vector<std::string>> SplitPastedText(const std::string& text)
{
  const std::vector<std::string> lines = SplitTextLines(text);

  std::vector<std::vector<std::string>> rows;
  for (const std::string& l : lines) {
    std::vector<std::string> fields;
    size_t p = 0;
    while (p < l.size() && IsBlank(l[p])) ++p;
    while (p < l.size()) {
      std::string field;
      if (l[p] == '"') {
        ++p;
        while (p < l.size()) {
          if (l[p] == '"') {
            if (p + 1 < l.size() && l[p + 1] == '"') {
              field += '"';
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          field += l[p++];
        }
      } else {
        while (p < l.size() && l[p] != ',' && !IsBlank(l[p])) field += l[p++];
      }
      fields.push_back(field);
      while (p < l.size() && IsBlank(l[p])) ++p;
      if (p < l.size() && l[p] == ',') {
        ++p;
        while (p < l.size() && IsBlank(l[p])) ++p;
        if (p == l.size()) fields.emplace_back();
      }
    }
    // A line without fields still adds an empty row, so the rows after it keep their place when
    // pasted.
    rows.push_back(std::move(fields));
  }
  return rows;
}

std::string JoinCopiedCells(const std::vector<std::vector<std::string>>& rows)
{
  std::string text;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) text += "\r\n";
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) text += '\t';
      text += rows[r][c];
    }
  }
  return text;
}

std::string SaveColorMapFile(const TLutArray& map, const std::string& fileName)
{
  std::string bytes(kColorMapFileSize, '\0');
  // The colours are stored one after the other, not interleaved: entry 5 goes to bytes 5, 261 and
  // 517.
  for (size_t i = 0; i < 256; ++i) {
    bytes[i] = static_cast<char>(map[i].rgbtRed);
    bytes[256 + i] = static_cast<char>(map[i].rgbtGreen);
    bytes[512 + i] = static_cast<char>(map[i].rgbtBlue);
  }
  try {
    WriteFileAtomically(fileName, bytes);
  } catch (const std::exception& e) {
    return "Could not write the colour-map file \"" + fileName + "\". " + e.what();
  }
  return {};
}
