#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TQXPatient;
class TRadiograph;

// The datasets of an extended report, filled from index 0; entries not filled are null.
struct TExtReportDatasets {
  std::array<TRadiograph*, 4> datasets{};
  int32_t count = 0;
};

// The report's datasets, at most four: by viewOption 0 the current dataset when visible;
// 1 the visible datasets of the current patient in record order whose template bears the
// name of the first one taken; 2 as 1, then the other open patients in slot order by the
// same rule. None without a current patient or dataset, or for a template patient.
TExtReportDatasets GetXRaysForExt(TQXPatient* currentPatient, TRadiograph* currentDataset,
                                  const std::vector<TQXPatient*>& openPatients,
                                  int32_t viewOption);

// The measurement texts of the report, an array of rows of strings. For n datasets and m
// measurements (those of the first dataset's current analysis shown in the text analysis)
// it has 5n + 3 rows of m strings: 0 the names; for dataset p 5p + 1 the plain value,
// 5p + 2 the displayed value, 5p + 3 the norm mean, 5p + 4 its standard deviation, 5p + 5
// the deviation marks; 5n + 1 the kind's stored name, 5n + 2 the text style number.
using TExtAnalData = std::vector<std::vector<std::string>>;

// The table of the datasets; empty without a dataset or a current analysis of the first.
TExtAnalData GetExtAnalData(const TExtReportDatasets& report);

// A heading's lines: "@#" starts a new line; empty lines stay, an empty heading gives one.
std::vector<std::string> ExtAnalParseHeading(const std::string& aStr);

// A page header or footer with every "@p" (case-sensitive) replaced by the page number.
std::string ExtPageText(const std::string& text, int32_t page);
