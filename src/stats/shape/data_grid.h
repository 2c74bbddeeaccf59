#pragma once
// The text grid of a specimen table: one fixed header row and one fixed number column,
// then name, group, X, ln(CS) and the PC scores; how it is filled from the table and
// how edited cells flow back.

#include <cstdint>
#include <string>
#include <vector>

#include "stats/shape/specimen_table.h"

struct TFormatSettings;

// Grid columns of the specimen values.
enum TGridColumn { gcNumber = 0, gcName = 1, gcGroup = 2, gcX = 3, gcLnCS = 4, gcFirstPC = 5 };

struct TDataGrid {
  std::vector<std::vector<std::string>> cells;  // [row][column]; row 0 the headers
  bool enabled = false;

  int32_t RowCount() const { return static_cast<int32_t>(cells.size()); }
  int32_t ColCount() const { return cells.empty() ? 0 : static_cast<int32_t>(cells[0].size()); }
  std::string& Cell(int32_t col, int32_t row) { return cells[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
  const std::string& Cell(int32_t col, int32_t row) const
  {
    return cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
  }
  // Sets the size, keeping the cells that stay.
  void Resize(int32_t cols, int32_t rows);
};

// A rectangle of cells, bounds included.
struct TGridRect {
  int32_t left = 1, top = 1, right = 1, bottom = 1;
};

// Writes the table into the grid: numbers in "%g" with 15 digits in the given format
// (X widened from Single). An empty table gives a disabled grid of 2 rows and 5 columns.
void FillGrid(const TSpecimenTable& table, TDataGrid& grid, const TFormatSettings& settings);

// Stores the text of cell (aCol, aRow) into the table; a group, X or score text that
// does not read becomes "0" and stores 0. Cells outside the table are ignored. Then
// refreshes XMin, XMax and PlotDataChanged (the caller recomputes the regressions).
void ApplyDataGridChange(TSpecimenTable& table, TDataGrid& grid, int32_t aCol, int32_t aRow,
                         const TFormatSettings& settings);

// Re-reads every cell into the table (unreadable numbers store 0), refreshes XMin, XMax
// and PlotDataChanged and refills the grid.
void ApplyDataGridChanges(TSpecimenTable& table, TDataGrid& grid, const TFormatSettings& settings);
