#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/elements/element_types.h"
#include "framework/text/format_settings.h"

enum class TExportPage { Measurements, Points };
enum class TExportEncoding { Utf8Bom, Utf8, Ansi };
enum class TSheetArrangement { RowPerDataset, ColumnPerDataset };

// Everything an export run reads from the export dialog, so that the writers and the
// sources need no window. Numbers and dates are written with the settings given here:
// nothing program-wide changes during a run.
struct TExportOptions {
  std::string templateName;
  TExportPage page = TExportPage::Points;
  std::string analysisName;
  bool fullPrecision = false;
  bool skipLabels = true;
  bool zValues = false;
  bool allVariables = false;  // else only the variables shown in the text analysis

  // The point source: no name for all digitized points, else a drawing (xrDrawing) or a
  // shape (xrPCA) of that name.
  std::string pointsName;
  TElementType pointsKind = xrNone;
  bool skipMissingPoints = false;
  bool includeZ = false;
  bool flipVertical = false;  // only for datasets read from a file
  bool newLineAfterPoint = false;
  bool centroidAtOrigin = false;
  bool resize = false;
  double centroidSize = 0;  // millimetres

  bool id = false, name = false, age = false, sex = false, sexNum = false, birthDate = false,
       dateTaken = false, magnification = false, comments = false;
  bool headers = true;
  bool abbreviate = false;
  bool lifeSize = true;  // else radiograph size

  // Text file only.
  std::string delimiter = "\t";
  TExportEncoding encoding = TExportEncoding::Utf8Bom;
  // Spreadsheet only.
  TSheetArrangement arrangement = TSheetArrangement::RowPerDataset;

  TFormatSettings numbers;  // the decimal separator chosen for the run
  TFormatSettings dates;  // the user's short date format
};
