#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/commands/exchange/export_options.h"
#include "framework/program/long_process.h"

class TExportWriter;
class TOpenPatients;

// How a long run talks to its window: keepGoing lets the window's events run and
// returns false once the user asked to stop; status shows a line; gauge (may be null)
// counts the records. The program's cancel flag LongProcessStop stops a run as well.
struct TRunFeedback {
  std::function<bool()> keepGoing;
  std::function<void(const std::string&)> status;
  TProgressGauge* gauge = nullptr;

  bool KeepGoing() const { return (!keepGoing || keepGoing()) && !LongProcessStop; }
  void Status(const std::string& text) const
  {
    if (status) status(text);
  }
};

// A patients XML file (extension ".xml" in any case), as opposed to an old datasets file.
bool IsPatientsXmlFile(const std::string& aFileName);

// Writes every dataset of the options' template found in the records of a patient file:
// a patients XML file (".xml", any case; records are patient numbers, read in one pass
// in file order, each once) or an old datasets file (records are line numbers, in the
// order given). Datasets are read at the scale the options ask for. The feedback is asked
// before every record, at every patient start tag and after every patient written; the
// gauge counts the records of an old file and the patients read. Records that cannot
// be read, and datasets of other templates, are passed over. False with error when the
// file cannot be read, or a patients file cannot be parsed (what was written stays written).
bool ExportFromPatientFile(const std::string& aFileName, const std::vector<int32_t>& records,
                           const TExportOptions& options, TExportWriter& writer,
                           const TRunFeedback& feedback, std::string& error);

// Writes every dataset of the options' template of the open patients, in slot order and
// record order. The open datasets are only read: one held at the other scale is written
// from a copy brought to the scale the options ask for (a dataset being digitized is not
// brought to life size, as with the main window's switch).
void ExportFromOpenPatients(const TOpenPatients& open, const TExportOptions& options,
                            TExportWriter& writer, const TRunFeedback& feedback);
