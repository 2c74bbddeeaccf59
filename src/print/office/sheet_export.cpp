/*
 * Turns measurement lines into sheet cells and writes a whole workbook to disk. SheetCells splits
 * each line into fields and places them from a starting cell; Put merges such blocks into a map by
 * position, so a later block replaces what it overlaps. WriteWorkbookFile checks the positions,
 * has libxlsxwriter build the file under a scratch name and then puts the result in the target's
 * place. Cells count from 1 until WriteCells shifts them to the library's 0-based indices.
 */
#include "print/office/sheet_export.h"

#include <cmath>

#include <xlsxwriter.h>

#include "framework/files/file_io.h"
#include "framework/files/replacing_file.h"
#include "framework/files/scratch_file.h"
#include "framework/xml/xml_escape.h"
#include "math/text/text_helpers.h"

namespace {

// The largest sheet the file format holds.
constexpr int32_t MaxRows = 1048576, MaxColumns = 16384;

TSheetCell Field(int32_t row, int32_t column, const std::string& text,
                 const TNumberReader& readNumber)
{
  TSheetCell cell;
  cell.row = row;
  cell.column = column;
  cell.text = text;
  // Without a reader the field stays text. The text is kept beside the number, since WriteCells
  // falls back on it for an infinity or NaN.
  cell.isNumber = readNumber && readNumber(text, cell.number);
  return cell;
}

// Writes the cells into a workbook file; returns libxlsxwriter's first error. A number that
// is infinite or not a number has no cell of its own in the format: it is written as the
// text shown for it, as spreadsheet programs keep "INF" or "NAN" typed into a cell.
lxw_error WriteCells(const TWorkbookContent& workbook, const std::string& file)
{
  lxw_workbook* book = workbook_new(file.c_str());
  if (!book) return LXW_ERROR_CREATING_XLSX_FILE;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* text = workbook_add_format(book);
  format_set_num_format(text, "@");
  lxw_error error = LXW_NO_ERROR;
  for (const auto& [place, cell] : workbook.Cells()) {
    const lxw_row_t r = lxw_row_t(place.first - 1);
    const lxw_col_t c = lxw_col_t(place.second - 1);
    const lxw_error e = cell.isNumber && std::isfinite(cell.number)
                            ? worksheet_write_number(sheet, r, c, cell.number, nullptr)
                            : worksheet_write_string(sheet, r, c, XmlCharacters(cell.text).c_str(),
                                                     cell.textFormat ? text : nullptr);
    // Keeps the first error but goes on, so that the book still reaches workbook_close, which also
    // frees it.
    if (e != LXW_NO_ERROR && error == LXW_NO_ERROR) error = e;
  }
  const lxw_error closed = workbook_close(book);
  return error != LXW_NO_ERROR ? error : closed;
}

}  // namespace

std::vector<TSheetCell> SheetCells(const std::vector<TMeasurementLine>& lines, int32_t row,
                                   int32_t column, const TSheetLayout& layout,
                                   const TNumberReader& readNumber)
{
  // Fields advance along one axis, measurements along the other. From row 2, column 3 the name,
  // value, mean and deviation go to columns 3 to 6 and the next measurement to row 3; with
  // transpose they go to rows 2 to 5 and the next one to column 4.
  const int32_t rowStep = layout.transpose ? 1 : 0, columnStep = layout.transpose ? 0 : 1;
  std::vector<TSheetCell> cells;
  for (const TMeasurementLine& m : lines) {
    int32_t p = 0;
    const auto at = [&](const std::string& text) {
      cells.push_back(Field(row + p * rowStep, column + p * columnStep, text, readNumber));
    };
    if (layout.varNames) {
      TSheetCell name;
      name.row = row;
      name.column = column;
      name.text = m.name;
      name.textFormat = true;
      cells.push_back(name);
      p = 1;
    }
    const std::vector<std::string> fields = SplitQuoted(m.line, '\t');
    if (fields.size() >= 2) {
      at(fields[1]);
      ++p;
    }
    if (layout.normals) {
      if (fields.size() >= 3) at(fields[2]);
      ++p;
      if (fields.size() >= 4) at(fields[3]);
    }
    row += columnStep;
    column += rowStep;
  }
  return cells;
}

void TWorkbookContent::Put(const std::vector<TSheetCell>& cells)
{
  for (const TSheetCell& cell : cells) cells_[{cell.row, cell.column}] = cell;
}

void WriteWorkbookFile(const TWorkbookContent& workbook, const std::string& fileName)
{
  // Checked before the target is opened and before the casts in WriteCells: row 0 would wrap to a
  // huge unsigned index, and column 65537 to the first column in the library's 16-bit column type.
  for (const auto& [place, cell] : workbook.Cells())
    if (place.first < 1 || place.first > MaxRows || place.second < 1 || place.second > MaxColumns)
      throw EWriteError("The cell at row " + std::to_string(place.first) + ", column " +
                        std::to_string(place.second) + " lies outside a worksheet: " + fileName);
  try {
    // The target first, so that a file that cannot be replaced is refused before any work.
    TReplacingFile target(fileName);
    const TScratchFile scratch("morvane-xlsx");
    const lxw_error error = WriteCells(workbook, scratch.Name());
    if (error != LXW_NO_ERROR)
      throw EWriteError(std::string(lxw_strerror(error)) + ": " + fileName);
    scratch.ReplaceWith(target);
  } catch (const EWriteError&) {
    throw;
  } catch (const EStreamError& e) {
    throw EWriteError(e.what(), e.SystemError());
  }
}
