#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TOpenPatients;
class TPatientQuestions;
struct TRunFeedback;

// A command of a batch list: the caption it is listed with and what it runs on the
// current patient (a main-window action).
struct TBatchCommand {
  std::string caption;
  std::function<void()> run;
};

// What a batch did: patients saved into the output file, and one line for each patient
// that was not (its title and the reason).
struct TBatchSummary {
  int32_t saved = 0;
  std::vector<std::string> failures;
};

// Opens each selected patient of inFile into the open patients (records of a patients
// file once each, in file order; lines of an old datasets file in the order given), runs
// the commands on it as the current patient (an exception of a command is passed over),
// saves it into outFile and closes it. Only that patient is saved, marked clean and
// closed: when a command made another patient current, that patient is left alone, and
// when a command closed the processed patient, nothing is saved for it. A save that
// fails is listed in the summary; the patient is closed all the same (the input file
// still holds it). A stop asked while a patient's commands run ends the batch and closes
// that patient unsaved (listed too), so no partly processed patient reaches the output.
TBatchSummary RunBatch(TOpenPatients& open, TPatientQuestions& ask, const std::string& inFile,
                       const std::vector<int32_t>& records,
                       const std::vector<TBatchCommand>& commands, const std::string& outFile,
                       const TRunFeedback& feedback);
