#pragma once
// The commands of the data grid's menu: copy, clear, fill, delete rows, paste, paste as
// new rows, select all and sort, on a selection of cells.

#include <cstdint>
#include <string>

#include "stats/shape/data_grid.h"

// Reported once per paste when a field of a number column does not read as a number.
constexpr const char* kPasteFailedTitle =
    "Some text could not be pasted because it was not recognized as a valid number";
constexpr const char* kPasteFailedText =
    "Make sure that the thousands separator is not present\r\nNumbers should be separated by space or "
    "tab characters";

// Whole column col (rows 1..last) and every data cell.
TGridRect ColumnSelection(const TDataGrid& grid, int32_t col);
TGridRect AllCells(const TDataGrid& grid);

// The selected cells as text: cells joined by tabs, rows by CR LF, nothing after the
// last. A cell holding a tab, a line break or a double quote is written in double quotes
// with its quotes doubled, so that the text reads back cell for cell.
std::string GridCopyText(const TDataGrid& grid, const TGridRect& selection);

// Writes text into every selected cell and stores the grid into the table.
void GridFill(TSpecimenTable& table, TDataGrid& grid, const TGridRect& selection, const std::string& text,
              const TFormatSettings& settings);

// Removes the specimens of grid rows top..bottom and stores the grid into the table.
void GridDeleteRows(TSpecimenTable& table, TDataGrid& grid, int32_t top, int32_t bottom,
                    const TFormatSettings& settings);

// Writes text (lines of fields split at tabs, or at blanks when it holds no tab; a field
// in double quotes keeps its separators) from cell (startCol, startRow) on, dropping
// what falls outside the grid; a field that is not a number is not written in a number
// column. Answers whether such a field was met.
bool GridPaste(TSpecimenTable& table, TDataGrid& grid, const std::string& text, int32_t startCol,
               int32_t startRow, const TFormatSettings& settings);

// Inserts one specimen per line of text after grid row startRow, its fields from column
// startCol on, other cells "0" and an empty name; every score row gets numOfPCs + 2
// values. Answers whether a field was not a number.
bool GridPasteNewRows(TSpecimenTable& table, TDataGrid& grid, const std::string& text, int32_t startCol,
                      int32_t startRow, int32_t numOfPCs, const TFormatSettings& settings);

// Sorts the specimens by grid column col (1 names, 2 groups, 3 X, 4.. the score row
// from ln(CS) on), ascending or descending; every value moves with its specimen. Then
// refills the grid.
void DataSort(TSpecimenTable& table, TDataGrid& grid, int32_t col, bool ascending,
              const TFormatSettings& settings);
