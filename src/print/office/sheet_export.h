#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One shown measurement as the spreadsheet and word-processor exports take it: its name
// and its results line (the name with a colon, the value as displayed and, with a norm,
// the mean and standard deviation, then deviation marks, separated by tabs; a label's
// line is its text alone).
struct TMeasurementLine {
  std::string name;
  std::string line;
};

// How the measurements are laid out on the sheet.
struct TSheetLayout {
  bool varNames = true;  // the name first, in a text cell
  bool normals = true;  // the norm's mean and standard deviation after the value
  bool transpose = false;  // one measurement per column instead of per row
};

// One cell written: a number when the field reads as one, else its text; a name's cell is
// formatted as text so that a name like "1.5" or "3-4" stays as it is. Rows and columns
// count from 1.
struct TSheetCell {
  int32_t row = 1, column = 1;
  std::string text;
  bool isNumber = false;
  double number = 0;
  bool textFormat = false;
};

// Reads a field as a number in the format the results text was written with.
using TNumberReader = std::function<bool(const std::string& field, double& value)>;

// The cells of the measurements from (row, column): per measurement the name (with
// varNames), the value (field 1) and, with normals, the mean (field 2) and standard
// deviation (field 3), where the line has them; a missing mean still takes its place.
// The next measurement starts one row (with transpose one column) further.
std::vector<TSheetCell> SheetCells(const std::vector<TMeasurementLine>& lines, int32_t row,
                                   int32_t column, const TSheetLayout& layout,
                                   const TNumberReader& readNumber);

// The one sheet of a workbook the exports write to, kept whole so that every export
// rewrites the file complete. The active cell is where the next export starts when it
// starts "at the active cell": A1 of a new workbook, then the cell after the last block.
class TWorkbookContent {
public:
  void Put(const std::vector<TSheetCell>& cells);
  const std::map<std::pair<int32_t, int32_t>, TSheetCell>& Cells() const { return cells_; }

  int32_t activeRow = 1, activeColumn = 1;

private:
  std::map<std::pair<int32_t, int32_t>, TSheetCell> cells_;  // by (row, column)
};

// Writes the workbook as an .xlsx file: complete, or not at all (TReplacingFile); an
// existing file that is read-only is refused. A number cell holding an infinity or NaN is
// written as its text. Raises EWriteError naming the file and the cause.
void WriteWorkbookFile(const TWorkbookContent& workbook, const std::string& fileName);
