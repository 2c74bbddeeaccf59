/*
 * Converts norms to cell texts and back, and rows of cells to clipboard text and back. Both norm
 * directions use the same picture, which lets NormsOfRows recognise an untouched cell and return
 * its stored value instead of the rounded text. Nothing is kept between calls: number format and
 * loaded norms come in as parameters.
 */
#include "ui/editors/variables/norm_grid_text.h"

#include <cmath>
#include <string_view>

#include "ui/editors/base/shown_numbers.h"

namespace {

constexpr std::string_view kNormPicture = "0.###";

std::array<double, 4> NormValues(const TNormalValue& norm)
{
  // This order is the column order of the grid and must match the assignment in NormsOfRows.
  return {norm.StartAge, norm.EndAge, norm.Mean, norm.StDev};
}

// Keeps empty parts: "a,,b" split at a comma gives three parts, and an empty text gives one empty
// part.
std::vector<std::string> SplitAt(std::string_view text, char separator)
{
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines = SplitAt(text, '\n');
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  // Text ending in a line break splits into one part too many: "1\r\n" gives "1\r" and "", which
  // end up as the single line "1".
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

TNormCells NormCells(const TNormalValue& norm, const TFormatSettings& settings)
{
  TNormCells cells;
  const std::array<double, 4> values = NormValues(norm);
  for (size_t k = 0; k < 4; ++k) cells[k] = ShownNumber(kNormPicture, values[k], 1, settings);
  return cells;
}

TNormList NormsOfRows(const std::vector<TNormCells>& rows, const std::vector<TNormalValue>& loaded,
                      const TFormatSettings& settings)
{
  TNormList norms;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::array<double, 4> values{};
    size_t read = 0;
    for (; read < 4; ++read) {
      std::optional<double> v;
      if (r < loaded.size())
        v = ReadBackNumber(rows[r][read], kNormPicture, NormValues(loaded[r])[read], 1, settings);
      else if (double typed = 0; TryStrToFloat(rows[r][read], typed, settings))
        v = typed;
      if (!v) break;
      values[read] = *v;
    }
    // The loop reaches 4 only when every cell was read; a break leaves read lower and drops the
    // row.
    if (read < 4) continue;
    auto norm = std::make_unique<TNormalValue>();
    *norm = {values[0], values[1], values[2], std::abs(values[3])};
    norms.push_back(std::move(norm));
  }
  return norms;
}

std::string NormRowsText(const std::vector<TNormCells>& rows)
{
  std::string text;
  for (const TNormCells& row : rows)
    text += row[0] + '\t' + row[1] + '\t' + row[2] + '\t' + row[3] + "\r\n";
  return text;
}

TNormPaste PasteNormText(const std::string& text, const TFormatSettings& settings)
{
  TNormPaste paste;
  const char separator = text.find('\t') != std::string::npos ? '\t' : ' ';
  const std::vector<std::string> lines = Lines(text);
  const size_t used = std::min(lines.size(), size_t(kMaxNormGridRows));
  for (size_t i = 0; i < used; ++i) {
    const std::vector<std::string> fields = SplitAt(lines[i], separator);
    // A line with two fields fills two cells; the other two stay nullopt.
    const size_t counted = std::min(fields.size(), size_t(4));
    bool anyText = false;
    for (size_t k = 0; k < counted; ++k) anyText = anyText || !fields[k].empty();
    if (!anyText) continue;
    auto& row = paste.rows.emplace_back();
    for (size_t k = 0; k < counted; ++k) {
      double value = 0;
      if (TryStrToFloat(fields[k], value, settings))
        row[k] = fields[k];
      else
        paste.failed = true;
    }
  }
  return paste;
}
