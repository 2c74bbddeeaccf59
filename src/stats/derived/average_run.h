#pragma once
// One run of the Average dialog: the datasets of one template read from a patients file,
// an old datasets file or the open patients, each superimposed and summed, and the
// averages made of them handed back or written to the output file. The window gathers
// its choices into TAverageOptions and delivers what the run hands back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "stats/derived/patient_datasets.h"

class TProgressGauge;
class TQXPatient;
class TXRay;

// Where the datasets come from and where the averages go.
enum class TAverageSource {
  LoadedDatasets,  // options.loaded: one average, for the current patient
  PatientsFile,    // the chosen patients: one average, in a new patient "Average Patient"
  WithinPatients,  // one average per chosen patient, written with it to the output file
  CsvFile,         // the chosen entries of an old datasets file: one average, in a new patient
  CsvPairs,        // one average per pair of entries, appended to the output datasets file
};

struct TAverageOptions {
  TAverageSource source = TAverageSource::PatientsFile;
  std::string fileName;  // the patients file or old datasets file read
  std::vector<int32_t> entries;  // patient numbers (from 1) or dataset line numbers
  std::vector<std::pair<TQXPatient*, TXRay*>> loaded;  // with LoadedDatasets; never moved
  std::string templateName;
  std::string supimpName;  // empty: no superimposition
  TXRay* reference = nullptr;  // superimposed on it, else on the first dataset
  bool lifeSize = true;  // read at life size, else as on the radiograph
  TDatasetChoice choice = TDatasetChoice::All;  // with PatientsFile
  std::string comments;  // of the datasets chosen, or of each average within patients
  std::string outputFileName;  // with WithinPatients and CsvPairs
};

enum class TAverageOutcome {
  Done,
  Stopped,  // a stop request, or unusable answered false: what was made is handed back
  ReadFailed,  // the source could not be read: error says why, nothing handed back
  WriteFailed,  // the output patients file could not be written: error says why
};

// unusable is told the name of each dataset that cannot be superimposed (a reference
// point missing; why is then empty) or could not be added (why says what went wrong) and
// answers whether to go on; status receives the progress lines; goOn false stops;
// appendFailed is told why a pair's average could not be appended to the output (the
// run goes on with the next pair).
struct TAverageFeedback {
  std::function<bool(const std::string& name, const std::string& why)> unusable;
  std::function<void(const std::string& text)> status;
  std::function<bool()> goOn;
  std::function<void(const std::string& title)> appendFailed;
};

struct TAverageRun {
  TAverageOutcome outcome = TAverageOutcome::Done;
  std::string error;  // with ReadFailed and WriteFailed
  std::unique_ptr<TXRay> average;  // LoadedDatasets: the average (null when none)
  // PatientsFile and CsvFile: the patient to open (null when there is none to open) and
  // its average (null when none was made).
  std::unique_ptr<TQXPatient> patient;
  TXRay* shown = nullptr;
};

// Runs the average as options say; gauge (may be null) steps once per dataset or patient.
TAverageRun RunAverage(const TAverageOptions& options, const TAverageFeedback& feedback,
                       TProgressGauge* gauge);
