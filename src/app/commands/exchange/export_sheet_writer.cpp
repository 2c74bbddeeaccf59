/*
 * Writes export rows to a worksheet through libxlsxwriter. The constructor opens the target, a
 * scratch file and the workbook; WriteHeaders and WriteDataset then fill one block each, a row or
 * a column by the arrangement, and Finish closes the workbook and replaces the target. row_ and
 * column_ mark the start of the current block, and NextBlock moves them on. If setup fails, the
 * write calls do nothing and the reason comes out of Finish.
 */
#include "app/commands/exchange/export_sheet_writer.h"

#include <xlsxwriter.h>

#include <exception>

#include "app/commands/exchange/export_rows.h"
#include "framework/files/scratch_file.h"
#include "framework/xml/xml_escape.h"

namespace {

// The built-in number format of the spreadsheet's own short date.
constexpr uint8_t ShortDateFormatIndex = 14;

}  // namespace

TSheetExportWriter::TSheetExportWriter(const TExportOptions& options, const std::string& aFileName)
    : TExportWriter(options)
{
  // The target first, so that a file that cannot be replaced is refused before any work;
  // libxlsxwriter writes a scratch file, which replaces it whole on Finish.
  try {
    target_ = std::make_unique<TReplacingFile>(aFileName);
    scratch_ = std::make_unique<TScratchFile>("morvane-xlsx");
  } catch (const std::exception& e) {
    // The exception is held back, not passed on: book_ and sheet_ stay null, and Finish returns
    // this text as the error.
    why_ = e.what();
    return;
  }
  book_ = workbook_new(scratch_->Name().c_str());
  if (!book_) return;
  sheet_ = workbook_add_worksheet(book_, nullptr);
  textFormat_ = workbook_add_format(book_);
  // The "@" format marks a cell as text, so an ID such as 0012 keeps its zeros even when the cell
  // is edited later.
  format_set_num_format(textFormat_, "@");
  dateFormat_ = workbook_add_format(book_);
  format_set_num_format_index(dateFormat_, ShortDateFormatIndex);
}

TSheetExportWriter::~TSheetExportWriter()
{
  // The library frees a workbook only by writing it: an unfinished one goes to the scratch
  // file, which is dropped, and the target stays as it was.
  if (book_) workbook_close(book_);
}

void TSheetExportWriter::PutText(int32_t offset, const std::string& text)
{
  const bool rows = options_.arrangement == TSheetArrangement::RowPerDataset;
  // The offset runs along the block. With row_ 2, column_ 0 and offset 3, a dataset per row writes
  // to row 2, column 3; with row_ 0, column_ 2 and a dataset per column, the same offset writes to
  // row 3, column 2.
  worksheet_write_string(sheet_, static_cast<lxw_row_t>(row_ + (rows ? 0 : offset)),
                         static_cast<lxw_col_t>(column_ + (rows ? offset : 0)),
                         XmlCharacters(text).c_str(), textFormat_);
}

void TSheetExportWriter::Put(int32_t offset, const TExportCell& cell)
{
  const bool rows = options_.arrangement == TSheetArrangement::RowPerDataset;
  const auto r = static_cast<lxw_row_t>(row_ + (rows ? 0 : offset));
  const auto c = static_cast<lxw_col_t>(column_ + (rows ? offset : 0));
  switch (cell.kind) {
    case TExportCell::Text:
      worksheet_write_string(sheet_, r, c, XmlCharacters(cell.text).c_str(), textFormat_);
      break;
    case TExportCell::PlainText:
      worksheet_write_string(sheet_, r, c, XmlCharacters(cell.text).c_str(), nullptr);
      break;
    case TExportCell::Number:
    case TExportCell::Integer: worksheet_write_number(sheet_, r, c, cell.value, nullptr); break;
    // A date is stored as a plain number; the format alone makes it show as a date.
    case TExportCell::Date: worksheet_write_number(sheet_, r, c, cell.value, dateFormat_); break;
    // Nothing is written, so the cell stays empty and the "nil" text does not reach the worksheet.
    // The caller has already counted the offset, so later cells keep their places.
    case TExportCell::Missing: break;
  }
}

void TSheetExportWriter::NextBlock()
{
  if (options_.arrangement == TSheetArrangement::RowPerDataset)
    ++row_;
  else
    ++column_;
}

// Counts from the same name lists that WriteHeaders writes, but needs no workbook. Two fixed
// fields and five points with Z give 2 + 15 = 17 cells.
int32_t TSheetExportWriter::HeaderCellCount(TXRayType* exportTemplate,
                                            const TExportOptions& options)
{
  const THeaderNames names = ExportHeaderNames(exportTemplate, options);
  return static_cast<int32_t>(names.fixed.size() + names.variables.size() +
                              CoordinateNames(names, options).size());
}

void TSheetExportWriter::WriteHeaders(TXRayType* exportTemplate)
{
  if (!sheet_) return;
  const THeaderNames names = ExportHeaderNames(exportTemplate, options_);
  int32_t k = 0;
  for (const std::string& n : names.fixed) PutText(k++, n);
  for (const std::string& n : names.variables) PutText(k++, n);
  for (const std::string& n : CoordinateNames(names, options_)) PutText(k++, n);
  NextBlock();
}

void TSheetExportWriter::WriteDataset(TXRay& aXRay, TQXPatient* aPatient, bool flip)
{
  if (!sheet_) return;
  TDatasetRow row;
  if (BuildDatasetRow(aXRay, aPatient, options_, flip, row)) {
    int32_t k = 0;
    for (const TExportCell& c : row.fixed) Put(k++, c);
    for (const TExportCell& c : row.variables) Put(k++, c);
    for (const auto& point : row.points)
      for (const TExportCell& c : point) Put(k++, c);
    ++count_;
  }
  // Moves on even when no row was built: a dataset passed over leaves an empty block and is not
  // added to count_.
  NextBlock();
}

bool TSheetExportWriter::Finish(std::string& error)
{
  if (!book_) {
    error = why_.empty() ? "Could not create new Worksheet." : why_;
    return false;
  }
  const lxw_error result = workbook_close(book_);
  // workbook_close has freed the workbook and its sheets, even when it reports an error; clearing
  // the pointers keeps the destructor from closing it again.
  book_ = nullptr;
  sheet_ = nullptr;
  if (result != LXW_NO_ERROR) {
    error = lxw_strerror(result);
    return false;
  }
  try {
    // Runs only after the workbook was closed without error, so a failed write does not replace
    // the target.
    scratch_->ReplaceWith(*target_);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}
