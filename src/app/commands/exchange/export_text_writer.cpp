/*
 * Builds delimited text in memory and writes it to a file in one go. WriteHeaders and WriteDataset
 * append whole lines to text_, passing each name and value through Field for quoting, and Finish
 * encodes the result. Text is kept in call order, so the headers have to be written before the
 * first dataset.
 */
#include "app/commands/exchange/export_rows.h"
#include "app/commands/exchange/export_writer.h"
#include "document/patient/file_replace.h"
#include "framework/text/ansi_codepage.h"
#include "math/text/text_helpers.h"

std::string DelimitedField(const std::string& value, const std::string& delimiter)
{
  // The empty delimiter is ruled out first because find would match it at position 0 and every
  // field would be quoted. With a comma as delimiter, 1,5 becomes "1,5" and a"b becomes "a""b".
  const bool quote = value.find_first_of("\"\r\n") != std::string::npos ||
                     (!delimiter.empty() && value.find(delimiter) != std::string::npos);
  if (!quote) return value;
  std::string result = "\"";
  for (char c : value) {
    if (c == '"') result += '"';
    result += c;
  }
  return result + '"';
}

std::string TTextExportWriter::Field(const std::string& value) const
{
  return DelimitedField(value, options_.delimiter);
}

void TTextExportWriter::WriteHeaders(TXRayType* exportTemplate)
{
  const THeaderNames names = ExportHeaderNames(exportTemplate, options_);
  const std::string& d = options_.delimiter;
  for (const std::string& n : names.fixed) text_ += Field(n) + d;
  std::vector<std::string> rest = names.variables;
  if (options_.page == TExportPage::Points) {
    if (options_.newLineAfterPoint) {
      for (size_t i = 0; i < names.points.size(); ++i)
        text_ += (i == 0 ? "" : "\r\n") +
                 Field(options_.abbreviate ? CompactName8(names.points[i]) : names.points[i]);
      text_ += "\r\n";
      return;
    }
    rest = CoordinateNames(names, options_);
  }
  for (size_t i = 0; i < rest.size(); ++i) text_ += (i == 0 ? "" : d) + Field(rest[i]);
  text_ += "\r\n";
}

void TTextExportWriter::WriteDataset(TXRay& aXRay, TQXPatient* aPatient, bool flip)
{
  TDatasetRow row;
  if (!BuildDatasetRow(aXRay, aPatient, options_, flip, row)) return;
  const std::string& d = options_.delimiter;
  std::string line;
  bool onLine = false;
  bool written = false;
  auto put = [&](const std::string& value) {
    // A flag decides on the delimiter, not whether line is empty, so an empty first value keeps
    // its column: an empty value and then 5 give ,5 with a comma.
    line += (onLine ? d : "") + Field(value);
    onLine = written = true;
  };
  for (const TExportCell& c : row.fixed) put(c.text);
  for (const TExportCell& c : row.variables) put(c.text);
  for (const auto& point : row.points) {
    // Without cells before the first point there is no break, so the dataset does not open with a
    // blank line.
    if (options_.newLineAfterPoint && written) {
      line += "\r\n";
      onLine = false;
    }
    for (const TExportCell& c : point) put(c.text);
  }
  text_ += line + "\r\n";
  ++count_;
}

void TTextExportWriter::Finish(const std::string& aFileName) const
{
  // text_ is UTF-8 and stays unchanged here, as the mark or the conversion goes into a temporary.
  switch (options_.encoding) {
    case TExportEncoding::Utf8Bom: ReplaceFileAtomically(aFileName, "\xEF\xBB\xBF" + text_); break;
    case TExportEncoding::Utf8: ReplaceFileAtomically(aFileName, text_); break;
    case TExportEncoding::Ansi: ReplaceFileAtomically(aFileName, Utf8ToAnsi(text_)); break;
  }
}
