#include "app/commands/patient_browser_rows.h"

#include <algorithm>
#include <cctype>

#include "document/patient/byte_parse.h"
#include "document/patient/file_replace.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"
#include "math/text/text_helpers.h"

namespace {

bool Counts(const std::string& text, const std::string& value)
{
  return Trim(text).empty() || value.find(text) != std::string::npos;
}

std::string Lower(std::string s)
{
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string DisplayDate(const std::string& stored)
{
  TDateTime value = 0;
  if (!TryStrToDate(stored, value, FileFormatSettings)) return stored;
  return DateToStr(value, DefaultLocaleFormatSettings());
}

}  // namespace

bool TBrowserFilter::Passes(const TBrowserRow& row) const
{
  return !enabled ||
         (Counts(id, row.id) && Counts(name, row.name) && Counts(birthDate, row.birthDate));
}

std::string DatasetSummary(const std::vector<std::string>& templateNames)
{
  std::vector<std::pair<std::string, int>> counts;
  for (const std::string& name : templateNames) {
    const std::string key = Lower(name);
    auto it = std::find_if(counts.begin(), counts.end(),
                           [&](const auto& c) { return Lower(c.first) == key; });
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
                     std::vector<TBrowserRow>& rows)
{
  rows.clear();
  std::string bytes;
  if (!TryReadWholeFile(aFileName, bytes)) return false;
  std::vector<TPatientRow> patients;
  try {
    if (!ListPatientRows(bytes, patients)) patients.clear();
  } catch (const std::exception&) {
    patients.clear();
  }
  for (size_t i = 0; i < patients.size(); ++i) {
    const TPatientRow& p = patients[i];
    TBrowserRow row;
    row.index = static_cast<int32_t>(i + 1);
    row.id = p.id;
    row.name = p.name;
    row.sex = p.female ? "F" : "M";
    row.birthDate = DisplayDate(p.birthDate);
    row.datasets = DatasetSummary(p.datasets);
    for (const std::string& kind : p.objects) row.objects += " " + kind;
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
  const std::string x = Lower(BrowserCell(a, column)), y = Lower(BrowserCell(b, column));
  if (x == y) return ascending ? a.index < b.index : a.index > b.index;
  return ascending ? x < y : y < x;
}

std::string BrowserListText(const std::vector<TBrowserRow>& rows)
{
  std::string text;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) text += "\r\n";
    for (int c = bcID; c <= bcDatasets; ++c) {
      if (c > bcID) text += '\t';
      text += BrowserCell(rows[r], c);
    }
  }
  return text;
}

std::vector<int32_t> GetRecordsByParams(const std::string& aFileName, int32_t idx,
                                        const std::string& aID, const std::string& aName,
                                        uint8_t dontcare)
{
  std::vector<int32_t> found;
  std::vector<TBrowserRow> rows;
  if (!ListBrowserRows(aFileName, TBrowserFilter{}, rows)) return found;
  for (const TBrowserRow& row : rows)
    if (((dontcare & 1) || row.index == idx) && ((dontcare & 2) || row.id == aID) &&
        ((dontcare & 4) || row.name == aName))
      found.push_back(row.index);
  return found;
}
