/*
 * Runs a list of commands on patients of a file, one patient at a time, within the caller's
 * thread. RunBatch puts the records in order and hands them to ProcessOne, which opens the
 * patient, runs the commands, saves and closes it, and adds the result to the shared
 * TBatchSummary. During this the patient is known by its serial number, since a command may change
 * the set of open patients. A stop is looked for before a patient, before a command and again
 * before the save.
 */
#include "app/commands/exchange/batch_process.h"

#include <algorithm>
#include <set>

#include "app/commands/exchange/export_sources.h"
#include "app/commands/patient_close.h"
#include "app/commands/patient_open.h"
#include "app/commands/patient_save.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"

namespace {

// The open patient with that serial number; null when it is no longer open.
TQXPatient* OpenPatientWithSerial(const TOpenPatients& open, uint64_t serial)
{
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i)
    if (TQXPatient* p = open.Slot(i); p && p->SerialNumber() == serial) return p;
  return nullptr;
}

std::set<uint64_t> OpenSerials(const TOpenPatients& open)
{
  std::set<uint64_t> serials;
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i)
    if (TQXPatient* p = open.Slot(i)) serials.insert(p->SerialNumber());
  return serials;
}

void ProcessOne(TOpenPatients& open, TPatientQuestions& ask, const std::string& inFile,
                int32_t record, const std::vector<TBatchCommand>& commands,
                const std::string& outFile, const TRunFeedback& feedback, TBatchSummary& summary)
{
  const std::set<uint64_t> before = OpenSerials(open);
  if (MainOpenPatientArray(open, &ask, inFile, {record}, true) <= 0) return;
  uint64_t serial = 0;
  // The patient just opened is the one whose serial is not in the earlier set: before {4, 7}, now
  // {4, 7, 9}, gives 9.
  for (uint64_t s : OpenSerials(open))
    if (!before.count(s)) serial = s;
  TQXPatient* patient = OpenPatientWithSerial(open, serial);
  if (!patient) return;
  // Copied now, because the failure line needs it even when a command has closed the patient.
  const std::string title = patient->Title();
  for (const TBatchCommand& command : commands) {
    feedback.Status(command.caption);
    if (!feedback.KeepGoing()) break;
    try {
      command.run();
    } catch (const std::exception&) {
      // A failing command is passed over; the next one runs.
    }
  }
  // A command may have closed the patient and left the old pointer dangling, so it is looked up
  // again by serial.
  patient = OpenPatientWithSerial(open, serial);
  if (!patient) {
    summary.failures.push_back(title + ": closed by a command of the list, not saved");
    return;
  }
  // A stop skips the remaining commands and may cut the running one short: the patient
  // would reach the output only partly processed.
  if (!feedback.KeepGoing()) {
    summary.failures.push_back(title + ": stopped before its commands were done, not saved");
    PatientClose(open, ask, patient, false);
    return;
  }
  // SavePatientComplete is given no file name, so the output path must be in the patient before
  // the call.
  patient->FileName = outFile;
  if (SavePatientComplete(ask, patient, false, false, true, false)) {
    ++summary.saved;
    for (auto& child : patient->Children) {
      child->SetLinkDirty(false, d_PatientSaved, "");
      child->SetDirty(false, d_ObjectSaved, "");
    }
  } else {
    summary.failures.push_back(title + ": could not be saved to " + outFile);
  }
  PatientClose(open, ask, patient, false);
}

}  // namespace

TBatchSummary RunBatch(TOpenPatients& open, TPatientQuestions& ask, const std::string& inFile,
                       const std::vector<int32_t>& records,
                       const std::vector<TBatchCommand>& commands, const std::string& outFile,
                       const TRunFeedback& feedback)
{
  TBatchSummary summary;
  std::vector<int32_t> order = records;
  // std::unique drops only neighbouring duplicates, hence the sort first: {5, 2, 5} becomes {2,
  // 5}. Other files keep the given order and repeats.
  if (IsPatientsXmlFile(inFile)) {
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
  }
  if (feedback.gauge) {
    feedback.gauge->SetPosition(0);
    feedback.gauge->SetMax(static_cast<int32_t>(order.size()));
  }
  for (size_t j = 0; j < order.size(); ++j) {
    if (feedback.gauge) ProgressBarStep(feedback.gauge, static_cast<int32_t>(j) + 1);
    if (!feedback.KeepGoing()) break;
    ProcessOne(open, ask, inFile, order[j], commands, outFile, feedback, summary);
  }
  return summary;
}
