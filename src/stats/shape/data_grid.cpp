/*
 * Moves specimen values between the table's parallel arrays and the grid's text cells. FillGrid
 * turns numbers into text; the two apply functions parse text back, one for a single cell and one
 * for the whole grid. Specimen r sits in grid row r + 1 and score index j in grid column j + 3, so
 * score index 0 has no column and edits leave it as it is. After storing, the X range is
 * recomputed and the plot marked as changed. The whole-grid path then refills the cells, so
 * unreadable text gives way to the value stored for it.
 */
#include "stats/shape/data_grid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "framework/text/format_settings.h"

namespace {

// Leaves value alone on failure, so callers store 0 first. The negated comparison turns away NaN
// as well as values beyond the Single range, before the narrowing cast.
bool ReadSingle(const std::string& text, float& value, const TFormatSettings& settings)
{
  double v = 0;
  if (!TryStrToFloat(text, v, settings) || !(std::abs(v) <= FLT_MAX)) return false;
  value = static_cast<float>(v);
  return true;
}

bool ReadDouble(const std::string& text, double& value, const TFormatSettings& settings)
{
  double v = 0;
  if (!TryStrToFloat(text, v, settings)) return false;
  value = v;
  return true;
}

void Refresh(TSpecimenTable& table)
{
  table.RecomputeXRange();
  table.PlotDataChanged = true;
}

}  // namespace

void TDataGrid::Resize(int32_t cols, int32_t rows)
{
  cells.resize(static_cast<size_t>(rows));
  for (auto& row : cells) row.resize(static_cast<size_t>(cols));
}

void FillGrid(const TSpecimenTable& table, TDataGrid& grid, const TFormatSettings& settings)
{
  static const char* const headers[] = {"", "Name", "Group", "X", "ln(CS)"};
  if (table.Count() == 0) {
    grid.enabled = false;
    grid.Resize(5, 2);
    for (int32_t c = 0; c < 5; ++c) grid.Cell(c, 0) = headers[c];
    for (int32_t c = 1; c < 5; ++c) grid.Cell(c, 1).clear();
    return;
  }
  grid.enabled = true;
  // With score rows of 6 values there are 9 columns: indices 1 to 5 land in columns 4 to 8, headed
  // ln(CS) and PC 1 to PC 4.
  const int32_t cols = static_cast<int32_t>(table.RowLength()) + 3;
  grid.Resize(cols, static_cast<int32_t>(table.Count()) + 1);
  for (int32_t c = 0; c < 5; ++c) grid.Cell(c, 0) = headers[c];
  for (int32_t k = 1; k + 4 < cols; ++k) grid.Cell(k + 4, 0) = Format("PC %d", {k});
  for (size_t r = 0; r < table.Count(); ++r) {
    const int32_t row = static_cast<int32_t>(r) + 1;
    grid.Cell(gcNumber, row) = r < table.GroupsData.size() ? std::to_string(r + 1) : std::string();
    grid.Cell(gcName, row) = r < table.NamesData.size() ? table.NamesData[r] : std::string();
    grid.Cell(gcGroup, row) = r < table.GroupsData.size() ? std::to_string(table.GroupsData[r]) : "0";
    grid.Cell(gcX, row) = r < table.XData.size() ? FloatToStr(table.XData[r], settings) : "0";
    const T1DRealVector& scores = table.PCScoresData[r];
    const size_t shown = std::min(scores.size(), static_cast<size_t>(cols) - 3);
    for (size_t j = 1; j < shown; ++j)
      grid.Cell(static_cast<int32_t>(j) + 3, row) = FloatToStr(scores[j], settings);
  }
}

void ApplyDataGridChange(TSpecimenTable& table, TDataGrid& grid, int32_t aCol, int32_t aRow,
                         const TFormatSettings& settings)
{
  const int32_t lastCol = static_cast<int32_t>(table.RowLength()) + 2;
  // The header row and the number column fail this test too; the refresh at the end runs in either
  // case.
  if (aCol >= 1 && aCol <= lastCol && aRow >= 1 && aRow <= static_cast<int32_t>(table.Count()) &&
      aRow < grid.RowCount() && aCol < grid.ColCount()) {
    const size_t r = static_cast<size_t>(aRow - 1);
    // A reference, so that putting "0" into it also changes what the grid shows.
    std::string& text = grid.Cell(aCol, aRow);
    table.EqualizeLengths();
    if (table.NamesData.size() < table.Count()) table.NamesData.resize(table.Count());
    if (aCol == gcName) {
      table.NamesData[r] = text;
    } else if (aCol == gcGroup) {
      int32_t g = 0;
      if (!TryStrToInt(text, g)) {
        g = 0;
        text = "0";
      }
      table.GroupsData[r] = g;
    } else if (aCol == gcX) {
      table.XData[r] = 0;
      if (!ReadSingle(text, table.XData[r], settings)) text = "0";
    } else {
      double& v = table.PCScoresData[r][static_cast<size_t>(aCol - 3)];
      v = 0;
      if (!ReadDouble(text, v, settings)) text = "0";
    }
  }
  Refresh(table);
}

void ApplyDataGridChanges(TSpecimenTable& table, TDataGrid& grid, const TFormatSettings& settings)
{
  table.EqualizeLengths();
  // Stops at the shorter of table and grid, so specimens without a grid row keep their values.
  for (size_t r = 0; r < table.Count() && static_cast<int32_t>(r) + 1 < grid.RowCount(); ++r) {
    const int32_t row = static_cast<int32_t>(r) + 1;
    if (r < table.NamesData.size()) table.NamesData[r] = grid.Cell(gcName, row);
    int32_t g = 0;
    table.GroupsData[r] = TryStrToInt(grid.Cell(gcGroup, row), g) ? g : 0;
    table.XData[r] = 0;
    ReadSingle(grid.Cell(gcX, row), table.XData[r], settings);
    T1DRealVector& scores = table.PCScoresData[r];
    for (size_t j = 1; j < scores.size() && static_cast<int32_t>(j) + 3 < grid.ColCount(); ++j) {
      scores[j] = 0;
      ReadDouble(grid.Cell(static_cast<int32_t>(j) + 3, row), scores[j], settings);
    }
  }
  Refresh(table);
  FillGrid(table, grid, settings);
}
