/*
 * Cuts pasted clipboard text into cells, with one delimiter chosen from the whole text and then
 * used for its lines.
 */
#include "ui/digitize/point_coords_text.h"

char PasteDelimiter(const std::string& text)
{
  return text.find('\t') != std::string::npos ? '\t' : ' ';
}

std::vector<std::string> PasteItems(const std::string& line, char delimiter)
{
  std::vector<std::string> items;
  std::string item;
  size_t i = 0;
  while (true) {
    if (i < line.size() && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      const size_t end = close == std::string::npos ? line.size() : close;
      item = line.substr(i + 1, end - i - 1);
      // Text between the closing quote and the next delimiter joins the item, so "a"b gives ab.
      i = close == std::string::npos ? line.size() : close + 1;
      while (i < line.size() && line[i] != delimiter) item += line[i++];
    } else {
      const size_t end = line.find(delimiter, i);
      item = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? line.size() : end;
    }
    items.push_back(item);
    // The push comes before this test, so an empty line still gives one empty item.
    if (i >= line.size()) break;
    ++i;  // past the delimiter
    if (i == line.size()) {
      items.emplace_back();
      break;
    }
  }
  return items;
}
