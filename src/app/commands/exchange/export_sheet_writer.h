#pragma once

#include <memory>
#include <string>

#include "app/commands/exchange/export_writer.h"

class TReplacingFile;
class TScratchFile;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A worksheet file (.xlsx) in place of driving a spreadsheet program: header names and
// one row (or one column) per dataset, as typed cells: IDs, names and comments as text
// (formatted as text, so "007" stays "007"), numbers, and dates as date values.
class TSheetExportWriter : public TExportWriter {
public:
  // The columns of the worksheet format.
  static constexpr int32_t ColumnLimit = 16384;

  TSheetExportWriter(const TExportOptions& options, const std::string& aFileName);
  ~TSheetExportWriter() override;
  // The workbook and its sheet were made.
  bool Ready() const { return sheet_ != nullptr; }
  void WriteHeaders(TXRayType* exportTemplate) override;
  // Every dataset takes one block, also one passed over by the skip rule (left empty).
  void WriteDataset(TXRay& aXRay, TQXPatient* aPatient, bool flip) override;
  // Writes the file; false with error when it could not be written.
  bool Finish(std::string& error);

  // The number of header cells the options give (also with headers off).
  static int32_t HeaderCellCount(TXRayType* exportTemplate, const TExportOptions& options);

private:
  void Put(int32_t offset, const struct TExportCell& cell);
  void PutText(int32_t offset, const std::string& text);
  void NextBlock();

  std::unique_ptr<TReplacingFile> target_;
  std::unique_ptr<TScratchFile> scratch_;
  std::string why_;  // why the target or the scratch file could not be made
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* textFormat_ = nullptr;
  lxw_format* dateFormat_ = nullptr;
  int32_t row_ = 0;  // 0-based start of the next block
  int32_t column_ = 0;
};
