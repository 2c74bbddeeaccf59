/*
 * Turns a patients file or an old datasets file into display rows, filters them, and supplies the
 * cell text and the ordering a list needs. Both listing functions read the whole file and number
 * each entry before the filter is applied, so a row's number remains its place in the file. The
 * comparison functions work on the same text the cell functions return, except for the number
 * column, and fall back on the number for equal texts. The lookup by position, ID and name runs
 * the same listings with the filter off. The only state kept between calls is the date format for
 * old files.
 */
#include "app/commands/patient_browser_rows.h"

#include <QString>
#include <algorithm>

#include "app/commands/exchange/export_sources.h"
#include "document/patient/byte_parse.h"
#include "document/patient/file_encoding.h"
#include "document/patient/file_replace.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "framework/xml/text_encoding.h"
#include "math/text/text_helpers.h"

namespace {

// A filter text of blanks only passes every value. Otherwise the untrimmed text is searched, so a
// typed leading blank must occur in the value too.
bool Counts(const std::string& text, const std::string& value)
{
  return Trim(text).empty() || value.find(text) != std::string::npos;
}

// The order of two texts by the user's locale, letter case ignored (accented capitals
// included): negative, 0 or positive.
int CompareIgnoringCase(const std::string& a, const std::string& b)
{
  return QString::localeAwareCompare(QString::fromStdString(a).toCaseFolded(),
                                     QString::fromStdString(b).toCaseFolded());
}

// Compares without the locale's collation rules, unlike the sort order above, so how names are
// grouped does not depend on the user's language.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Rows whose texts compare equal keep the order of their "#" numbers.
bool TextBefore(const std::string& x, const std::string& y, int32_t xIndex, int32_t yIndex,
                bool ascending)
{
  const int order = CompareIgnoringCase(x, y);
  // The tie-break turns round with the direction, making a descending list the exact mirror of the
  // ascending one. Two rows with different numbers never compare as equal, so the result does not
  // depend on the sort being stable.
  if (order == 0) return ascending ? xIndex < yIndex : xIndex > yIndex;
  return ascending ? order < 0 : order > 0;
}

// Converts from the fixed file format to the user's locale. Text that does not parse, such as an
// incomplete date, is returned as stored so that it stays visible.
std::string DisplayDate(const std::string& stored)
{
  TDateTime value = 0;
  if (!TryStrToDate(stored, value, FileFormatSettings)) return stored;
  return DateToStr(value, DefaultLocaleFormatSettings());
}

// Day comes before month here: 3/4/1999 is 3 April. The settings are a changed copy, built on the
// first call, so FileFormatSettings itself stays as it is for patients files.
const TFormatSettings& OldFormatDates()
{
  static const TFormatSettings settings = [] {
    TFormatSettings s = FileFormatSettings;
    s.DateSeparator = '/';
    s.ShortDateFormat = "d/m/yyyy";
    return s;
  }();
  return settings;
}

// Field i of a split line, empty when the line has fewer.
std::string RowField(const std::vector<std::string>& fields, size_t i)
{
  return i < fields.size() ? fields[i] : std::string();
}

// The image file name: between the first double quote at or after character 114 and the
// next one.
std::string ImageName(const std::string& line)
{
  const size_t open = line.size() > 113 ? line.find('"', 113) : std::string::npos;
  if (open == std::string::npos) return {};
  const size_t close = line.find('"', open + 1);
  // A name without its closing quote counts as no name. With quotes at offsets 120 and 130, the 9
  // bytes from 121 to 129 are returned.
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// The old-format counterpart of TBrowserFilter::Passes: the ID edit is matched against the
// comments, as these lines carry no ID.
bool Passes(const TBrowserFilter& filter, const std::string& comments, const std::string& name,
            const std::string& date)
{
  return !filter.enabled || (Counts(filter.id, comments) && Counts(filter.name, name) &&
                             Counts(filter.birthDate, date));
}

}  // namespace

bool TBrowserFilter::Passes(const TBrowserRow& row) const
{
  return !enabled ||
         (Counts(id, row.id) && Counts(name, row.name) && Counts(birthDate, row.birthDate));
}

std::string DatasetSummary(const std::vector<std::string>& templateNames)
{
  // A vector searched from the front, not a map, keeps the order of first occurrence. "Ceph",
  // "Other", "CEPH" gives "2: Ceph | 1: Other".
  std::vector<std::pair<std::string, int>> counts;
  for (const std::string& name : templateNames) {
    auto it = std::find_if(counts.begin(), counts.end(),
                           [&](const auto& c) { return SameIgnoringCase(c.first, name); });
    if (it == counts.end())
      counts.emplace_back(name, 1);
    else
      ++it->second;
  }
  std::string text;
  for (const auto& [name, count] : counts) {
    if (!text.empty()) text += " | ";
    text += std::to_string(count) + ": " + name;
  }
  return text;
}

bool ListBrowserRows(const std::string& aFileName, const TBrowserFilter& filter,
                     std::vector<TBrowserRow>& rows, const TTextEncoding** encoding,
                     std::string* damage)
{
  rows.clear();
  if (damage) damage->clear();
  std::string bytes;
  if (!TryReadWholeFile(aFileName, bytes)) return false;
  std::vector<TPatientRow> patients;
  try {
    const TTextEncoding* found = ListPatientRows(bytes, patients);
    // No encoding returned means the content is not a patients file: the list becomes empty, but
    // damage stays empty too.
    if (!found) patients.clear();
    if (found && encoding) *encoding = found;
  } catch (const std::exception& e) {
    // Parsing may have stopped after some patients were added; dropping them avoids listing part
    // of a damaged file. The function still returns true, since false is kept for a file that
    // could not be read.
    patients.clear();
    if (damage) *damage = e.what();
  }
  for (size_t i = 0; i < patients.size(); ++i) {
    const TPatientRow& p = patients[i];
    TBrowserRow row;
    // Numbered before filtering: if only the third patient passes, its row still has index 3, the
    // position that opening and deleting rely on.
    row.index = static_cast<int32_t>(i + 1);
    row.id = p.id;
    row.name = p.name;
    row.sex = p.female ? "F" : "M";
    row.birthDate = DisplayDate(p.birthDate);
    row.datasets = DatasetSummary(p.datasets);
    for (const std::string& kind : p.objects) row.objects += " " + kind;
    // The filter sees the finished row, so the birth date is matched in the form the user sees,
    // not as stored.
    if (filter.Passes(row)) rows.push_back(std::move(row));
  }
  return true;
}

std::string BrowserCell(const TBrowserRow& row, int column)
{
  switch (column) {
    case bcIndex: return std::to_string(row.index);
    case bcID: return row.id;
    case bcName: return row.name;
    case bcSex: return row.sex;
    case bcBirthDate: return row.birthDate;
    case bcDatasets: return row.datasets;
    default: return row.objects;
  }
}

bool BrowserRowBefore(const TBrowserRow& a, const TBrowserRow& b, int column, bool ascending)
{
  if (column == bcIndex) return ascending ? a.index < b.index : a.index > b.index;
  // Birth dates are therefore ordered by their displayed text, not by their date value.
  return TextBefore(BrowserCell(a, column), BrowserCell(b, column), a.index, b.index, ascending);
}

std::vector<int32_t> GetRecordsByParams(const std::string& aFileName, int32_t idx,
                                        const std::string& aID, const std::string& aName,
                                        uint8_t dontcare)
{
  std::vector<int32_t> found;
  // In the old format bit 2 of dontcare has no effect. With dontcare 5 a patients file is searched
  // by ID alone, while an old file returns every line number.
  if (!IsPatientsXmlFile(aFileName)) {
    std::vector<TCsvBrowserRow> lines;
    if (!ListCsvBrowserRows(aFileName, TBrowserFilter{}, lines)) return found;
    for (const TCsvBrowserRow& line : lines)
      if (((dontcare & 1) || line.index == idx) && ((dontcare & 4) || line.name == aName))
        found.push_back(line.index);
    return found;
  }
  std::vector<TBrowserRow> rows;
  // No damage text is requested, so a damaged file gives the same empty result as a search without
  // matches.
  if (!ListBrowserRows(aFileName, TBrowserFilter{}, rows)) return found;
  for (const TBrowserRow& row : rows)
    if (((dontcare & 1) || row.index == idx) && ((dontcare & 2) || row.id == aID) &&
        ((dontcare & 4) || row.name == aName))
      found.push_back(row.index);
  return found;
}

bool ListCsvBrowserRows(const std::string& aFileName, const TBrowserFilter& filter,
                        std::vector<TCsvBrowserRow>& rows)
{
  rows.clear();
  std::string bytes;
  if (!TryReadWholeFile(aFileName, bytes)) return false;
  // Lines are single-byte text: the image name's column counts bytes of the raw line.
  const TTextEncoding& ansi = TTextEncoding::Ansi();
  int32_t number = 0;
  size_t from = 0;
  // A line break at the very end starts no further line: "a\nb\n" gives two lines. An empty line
  // in between still takes a number.
  while (from < bytes.size()) {
    size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string raw = bytes.substr(from, end - from);
    from = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    ++number;
    const std::string line = DecodeText(raw, ansi);
    const std::vector<std::string> fields = SplitQuotedMax(line, ',', 7);
    // Tested on the untrimmed fields, before the date is converted, so the date edit must match
    // the file's own notation.
    if (!Passes(filter, RowField(fields, 5), RowField(fields, 0), RowField(fields, 3))) continue;
    TCsvBrowserRow row;
    row.index = number;
    row.name = Trim(RowField(fields, 0));
    row.sex = RowField(fields, 2) == "F" ? "F" : "M";
    TDateTime taken = 0;
    // A missing or unreadable date becomes date value 0 instead of dropping the row; the reset
    // makes this independent of what a failed parse leaves in the variable.
    if (!TryStrToDate(Trim(RowField(fields, 3)), taken, OldFormatDates())) taken = 0;
    row.date = DateToStr(taken, DefaultLocaleFormatSettings());
    row.templateName = Trim(RowField(fields, 6));
    row.comments = Trim(RowField(fields, 5));
    // The name is cut from the raw bytes and only then decoded, because decoding can change the
    // byte length and so move the column the search starts at.
    row.image = Trim(DecodeText(ImageName(raw), ansi));
    rows.push_back(std::move(row));
  }
  return true;
}

std::string CsvBrowserCell(const TCsvBrowserRow& row, int column)
{
  switch (column) {
    case ccIndex: return std::to_string(row.index);
    case ccName: return row.name;
    case ccSex: return row.sex;
    case ccDate: return row.date;
    case ccTemplate: return row.templateName;
    case ccComments: return row.comments;
    // Serves ccObjects and any column number outside the enum.
    default: return row.image;
  }
}

bool CsvBrowserRowBefore(const TCsvBrowserRow& a, const TCsvBrowserRow& b, int column,
                         bool ascending)
{
  if (column == ccIndex) return ascending ? a.index < b.index : a.index > b.index;
  return TextBefore(CsvBrowserCell(a, column), CsvBrowserCell(b, column), a.index, b.index,
                    ascending);
}
