#pragma once

#include <string>
#include <vector>

#include "app/commands/exchange/export_options.h"

class TQXPatient;
class TXRay;
class TXRayType;

// One value of an exported dataset as both writers need it: the text the text file
// gets, and the typed value a worksheet cell gets.
struct TExportCell {
  enum TKind {
    Text,  // text kept as text (the cell is formatted as text first)
    PlainText,  // text that did not read as a number, written without a format
    Number,
    Integer,
    Date,
    Missing,  // a coordinate of a point that is not valid
  };
  TKind kind = Text;
  std::string text;
  double value = 0;
};

// A dataset's values in header order: the fixed fields, then the variables of the
// analysis, or, per point of the point list, its coordinates.
struct TDatasetRow {
  std::vector<TExportCell> fixed;
  std::vector<TExportCell> variables;
  std::vector<std::vector<TExportCell>> points;
};

// The header names: the checked fixed fields, then the exported variables of the
// chosen analysis or the point names of the source in aType (nullptr: no template, only
// the fixed fields). Names are abbreviated when the options ask for it.
struct THeaderNames {
  std::vector<std::string> fixed;
  std::vector<std::string> variables;
  std::vector<std::string> points;  // bare point names
};
THeaderNames ExportHeaderNames(TXRayType* aType, const TExportOptions& options);
// "X name", "Y name" (and "Z name") for every point name.
std::vector<std::string> CoordinateNames(const THeaderNames& names, const TExportOptions& options);

// Builds the row of one dataset of aPatient (nullptr: none); flip reflects the points
// (datasets read from a file only). False when the dataset is passed over: the skip
// rule fails, or its template lacks the chosen drawing or shape.
bool BuildDatasetRow(TXRay& aXRay, TQXPatient* aPatient, const TExportOptions& options, bool flip,
                     TDatasetRow& row);
