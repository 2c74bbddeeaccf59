#include "app/commands/exchange/export_sheet_writer.h"

#include <xlsxwriter.h>

#include "app/commands/exchange/export_rows.h"

namespace {

// The built-in number format of the spreadsheet's own short date.
constexpr uint8_t ShortDateFormatIndex = 14;

}  // namespace

TSheetExportWriter::TSheetExportWriter(const TExportOptions& options, const std::string& aFileName)
    : TExportWriter(options)
{
  book_ = workbook_new(aFileName.c_str());
  if (!book_) return;
  sheet_ = workbook_add_worksheet(book_, nullptr);
  textFormat_ = workbook_add_format(book_);
  format_set_num_format(textFormat_, "@");
  dateFormat_ = workbook_add_format(book_);
  format_set_num_format_index(dateFormat_, ShortDateFormatIndex);
}

TSheetExportWriter::~TSheetExportWriter()
{
  // A workbook that was not finished is written as it stands (the library frees it only
  // by writing it).
  if (book_) {
    std::string ignored;
    Finish(ignored);
  }
}

void TSheetExportWriter::PutText(int32_t offset, const std::string& text)
{
  const bool rows = options_.arrangement == TSheetArrangement::RowPerDataset;
  worksheet_write_string(sheet_, static_cast<lxw_row_t>(row_ + (rows ? 0 : offset)),
                         static_cast<lxw_col_t>(column_ + (rows ? offset : 0)), text.c_str(),
                         textFormat_);
}

void TSheetExportWriter::Put(int32_t offset, const TExportCell& cell)
{
  const bool rows = options_.arrangement == TSheetArrangement::RowPerDataset;
  const auto r = static_cast<lxw_row_t>(row_ + (rows ? 0 : offset));
  const auto c = static_cast<lxw_col_t>(column_ + (rows ? offset : 0));
  switch (cell.kind) {
    case TExportCell::Text:
      worksheet_write_string(sheet_, r, c, cell.text.c_str(), textFormat_);
      break;
    case TExportCell::PlainText:
      worksheet_write_string(sheet_, r, c, cell.text.c_str(), nullptr);
      break;
    case TExportCell::Number:
    case TExportCell::Integer: worksheet_write_number(sheet_, r, c, cell.value, nullptr); break;
    case TExportCell::Date: worksheet_write_number(sheet_, r, c, cell.value, dateFormat_); break;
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
  NextBlock();
}

bool TSheetExportWriter::Finish(std::string& error)
{
  if (!book_) {
    error = "Could not create new Worksheet.";
    return false;
  }
  const lxw_error result = workbook_close(book_);
  book_ = nullptr;
  sheet_ = nullptr;
  if (result == LXW_NO_ERROR) return true;
  error = lxw_strerror(result);
  return false;
}
