/*
 * Gathers what an extended report prints: its datasets, a table of their measurement texts, and
 * heading and page-number text. GetXRaysForExt selects the datasets and its result feeds
 * GetExtAnalData, which takes the measurements from the first dataset's current analysis and asks
 * them for their text on each dataset in turn. The two text functions at the end stand alone.
 * Datasets are passed as plain pointers and not owned here.
 */
#include "print/report/ext_report_data.h"

#include "document/analysis/xr_analysis.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"

namespace {

// Takes the patient's visible datasets of the report's template, in record order, until
// four are taken; the first one taken names the template.
void TakeDatasets(TQXPatient& patient, TExtReportDatasets& report, std::string& templateName)
{
  for (const auto& child : patient.Children) {
    if (report.count >= 4) return;
    auto* dataset = dynamic_cast<TRadiograph*>(child.get());
    if (!dataset || !dataset->visible()) continue;
    const std::string name = dataset->xRType ? dataset->xRType->name : std::string();
    // Tests the count rather than an empty templateName, because a dataset without a type has the
    // empty name and may set the template too. Both outlive the call, so the next patient's
    // datasets are held to the same name.
    if (report.count == 0)
      templateName = name;
    else if (name != templateName)
      continue;
    report.datasets[size_t(report.count++)] = dataset;
  }
}

std::vector<std::string> SplitTabs(const std::string& line)
{
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    // Empty fields are kept, so a field's index still tells its meaning when an earlier one is
    // missing.
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

TExtReportDatasets GetXRaysForExt(TQXPatient* currentPatient, TRadiograph* currentDataset,
                                  const std::vector<TQXPatient*>& openPatients,
                                  int32_t viewOption)
{
  TExtReportDatasets report;
  if (!currentPatient || !currentDataset || currentPatient->isTemplate) return report;
  if (viewOption == 0) {
    if (currentDataset->visible()) report.datasets[size_t(report.count++)] = currentDataset;
    return report;
  }
  if (viewOption != 1 && viewOption != 2) return report;
  std::string templateName;
  TakeDatasets(*currentPatient, report, templateName);
  // If the current patient has no visible dataset, the first visible one of a later patient names
  // the template.
  if (viewOption == 2)
    for (TQXPatient* patient : openPatients)
      if (patient && patient != currentPatient) TakeDatasets(*patient, report, templateName);
  return report;
}

TExtAnalData GetExtAnalData(const TExtReportDatasets& report)
{
  TExtAnalData data;
  const int32_t n = report.count;
  if (n <= 0 || !report.datasets[0]) return data;
  auto* analysis = dynamic_cast<TXRAnalysis*>(report.datasets[0]->currentAnalysis);
  if (!analysis) return data;
  std::vector<TXRVariable*> shown;
  for (TXRayElement* element : analysis->points)
    if (auto* variable = dynamic_cast<TXRVariable*>(element))
      if (variable->displayMode & 4) shown.push_back(variable);
  // Two datasets give 13 rows: names in 0, the first dataset in 1 to 5, the second in 6 to 10,
  // kinds in 11, styles in 12. All start as empty strings, so an absent field reads as empty.
  data.assign(size_t(5 * n + 3), std::vector<std::string>(shown.size()));
  size_t columns = 0;
  for (int32_t p = 0; p < n; ++p) {
    TRadiograph& dataset = *report.datasets[size_t(p)];
    size_t j = 0;
    for (TXRVariable* variable : shown) {
      dataset.TransferTo();
      const std::string line = variable->Text(&dataset, 1);
      if (line.empty()) continue;
      const std::string plain = variable->GetValid() ? variable->TextPlain(&dataset, -2) : "";
      data[size_t(5 * n + 1)][j] = variable->StoredKindName();
      data[size_t(5 * n + 2)][j] = std::to_string(variable->textStyle);
      data[0][j] = variable->name;
      data[size_t(5 * p + 1)][j] = plain;
      const std::vector<std::string> fields = SplitTabs(line);
      // Row 0 takes the name from the variable, so field 0 is skipped. For p = 1, field 2 goes to
      // row 8; fields past 4 are dropped.
      for (size_t f = 1; f < fields.size() && f <= 4; ++f)
        data[size_t(5 * p + 1) + f][j] = fields[f];
      ++j;
    }
    columns = std::max(columns, j);
  }
  // Measurements with no line take no column: the table ends at the last filled one.
  for (auto& row : data) row.resize(columns);
  return data;
}

std::vector<std::string> ExtAnalParseHeading(const std::string& aStr)
{
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t marker = aStr.find("@#", start);
    if (marker == std::string::npos) break;
    lines.push_back(aStr.substr(start, marker - start));
    start = marker + 2;
  }
  // The rest after the last marker, even when empty: "A@#@#B" gives "A", an empty line and "B".
  lines.push_back(aStr.substr(start));
  return lines;
}

std::string ExtPageText(const std::string& text, int32_t page)
{
  const std::string number = std::to_string(page);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An "@" not followed by "p" is copied and the scan moves on by one character, so "@@p" on
    // page 3 gives "@3".
    if (text[i] == '@' && i + 1 < text.size() && text[i + 1] == 'p') {
      out += number;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
