#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/text/format_settings.h"

class TQXPatient;
class TXRayType;
struct TRunFeedback;

// How lines of delimited text become patients with one dataset each.
struct TImportOptions {
  char delimiter = '\t';
  TFormatSettings numbers;  // the chosen decimal separator; no thousands separator is read
  TFormatSettings dates;  // the user's locale
  bool headerRow = false;  // the first line is passed over unread
};

// The expected column header: the seven fixed names, then each digitized point's
// "name_X", "name_Y" (and "name_Z" for a 3D point) in double quotes; no line break.
std::string ImportHeaderLine(TXRayType& aType, char delimiter);

// The lines of a text (CR LF, LF or CR end a line; a last empty line is dropped).
std::vector<std::string> SplitImportLines(const std::string& text);

// A text file as UTF-8: a byte-order mark selects UTF-8 or UTF-16, anything else is
// single-byte text. False when the file cannot be read.
bool ReadImportFile(const std::string& aFileName, std::string& text);

// The patient of one line with one dataset of aType (which must outlive it); nullptr for
// a line of fewer than 7 fields.
std::unique_ptr<TQXPatient> PatientFromImportLine(const std::string& line, TXRayType& aType,
                                                  const TImportOptions& options);

// Result of an import: the datasets written, or the reason nothing was written.
struct TImportResult {
  int32_t processed = 0;
  std::string error;
};

// Makes a patient of every line (from the second with headerRow) and adds them all to
// the patients file aFileName (created when missing) with one write, in line order and
// ahead of the patients already there. feedback sees every line; a stop request ends
// the reading after the current line and writes what was read.
TImportResult ImportDatasets(const std::vector<std::string>& lines, TXRayType& aType,
                             const TImportOptions& options, const std::string& aFileName,
                             const TRunFeedback& feedback);
