#pragma once
// One run of the Create Random Datasets dialog: the datasets of one template read from a
// patients file or an old datasets file and superimposed on one dataset; new datasets
// made of their points (permuted, or normal draws about each point's mean) appended to a
// patients or datasets file, or the correlations of an analysis's measurements over
// samples of permuted datasets appended to a text file. The window gathers its choices
// into TRandomDatasetsOptions and shows the outcome.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stats/derived/patient_datasets.h"

class TXRay;

// The dialog's pages.
enum class TRandomDatasetsKind { Permutation, Random, Correlation };

struct TRandomDatasetsOptions {
  TRandomDatasetsKind kind = TRandomDatasetsKind::Permutation;
  std::string fileName;  // the patients file or old datasets file read
  std::vector<int32_t> entries;  // patient numbers (from 1) or dataset line numbers
  std::string templateName;
  std::string supimpName;  // empty: no superimposition
  TXRay* reference = nullptr;  // superimposed on it, else on the first dataset
  bool lifeSize = true;  // read at life size, else as on the radiograph
  TDatasetChoice choice = TDatasetChoice::All;  // of each patient of a patients file
  std::string comments;  // of the datasets chosen WithComments
  int32_t count = 1000;  // datasets created, or datasets in each sample
  int32_t samples = 1;  // with Correlation
  bool nonRandom = false;  // Permutation: the superimposed datasets in turn
  std::string outputFileName;  // ".xml": a patients file, else a datasets file or text
  std::string spreadFileName;  // Random: points' means and deviations appended, when set
  std::string analysisName;  // with Correlation
  uint32_t seed = 0;
};

enum class TRandomDatasetsOutcome {
  Done,
  Stopped,  // a stop request: nothing created is written; correlations not computed are zeros
  ReadFailed,  // the source could not be read: error says why
  NoDatasets,  // no dataset of the template was read
  NoAnalysis,  // the analysis is not one of the template's
  WriteFailed,  // an output file could not be appended to: error names it, reason says why
};

// unusable is told the name of each dataset that cannot be superimposed and answers
// whether to read on (false ends the read, the run goes on with what was read); status
// receives the progress lines; goOn false stops.
struct TRandomDatasetsFeedback {
  std::function<bool(const std::string& name)> unusable;
  std::function<void(const std::string& text)> status;
  std::function<bool()> goOn;
};

struct TRandomDatasetsRun {
  TRandomDatasetsOutcome outcome = TRandomDatasetsOutcome::Done;
  std::string error;  // with ReadFailed and WriteFailed
  std::string reason;  // with WriteFailed: what the file layer said
};

// Runs the page of options. A file that cannot be written is left unchanged.
TRandomDatasetsRun RunRandomDatasets(const TRandomDatasetsOptions& options,
                                     const TRandomDatasetsFeedback& feedback);
