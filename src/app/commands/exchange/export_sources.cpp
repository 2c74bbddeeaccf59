/*
 * Feeds datasets of one template to an export writer, either from records of a file or from the
 * patients open in the program. The file's extension picks the reader: an XML file is visited
 * patient by patient, another file is read as lines of one dataset each. Both routes filter with
 * OfTemplate. Datasets read from a file live no longer than their turn, so a writer has to take
 * what it needs during WriteDataset. A stop request ends a run early without an error.
 */
#include "app/commands/exchange/export_sources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "app/commands/exchange/export_writer.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"

namespace {

// A dataset without a type matches no template; the null test must come before the name is read.
bool OfTemplate(const TXRay& x, const TExportOptions& options)
{
  return x.xRType && x.xRType->name == options.templateName;
}

void StartGauge(const TRunFeedback& feedback, size_t records)
{
  if (!feedback.gauge) return;
  feedback.gauge->SetPosition(0);
  feedback.gauge->SetMax(static_cast<int32_t>(records));
}

void StepGauge(const TRunFeedback& feedback)
{
  if (feedback.gauge) ProgressBarStep(feedback.gauge, feedback.gauge->Position() + 1);
}

bool ExportFromCsvFile(const std::string& aFileName, const std::vector<int32_t>& records,
                       const TExportOptions& options, TExportWriter& writer,
                       const TRunFeedback& feedback, std::string& error)
{
  std::vector<std::string> lines;
  if (!ReadCsvDatasetLines(aFileName, lines)) {
    error = "The datasets file " + aFileName + " could not be read.";
    return false;
  }
  for (int32_t record : records) {
    if (!feedback.KeepGoing()) break;
    StepGauge(feedback);
    // Line numbers count from 1, so record 5 reads lines[4]. Record 1, zero and negatives give
    // index 0, which keeps the subtraction from wrapping in size_t; a number past the end is
    // passed over.
    const size_t n = record < 2 ? 0 : static_cast<size_t>(record - 1);
    if (n >= lines.size()) continue;
    // The patient owns x, and both go at the end of this turn, also on a continue.
    TQXPatient patient;
    auto& x = static_cast<TXRay&>(*patient.AddChild(&NewRecord<TXRay>));
    if (LoadDatasetFromCsvLine(x, lines[n], aFileName, false) != 0 || !OfTemplate(x, options))
      continue;
    // The writer expects a patient beside the dataset, so this one gets the details that the line
    // left in x.
    patient.SetID("");
    patient.SetName(x.name);
    patient.DateOfBirth = x.OV_DateOfBirth;
    patient.Sex = x.OV_Sex;
    feedback.Status("Exporting: " + patient.GetName());
    writer.WriteDataset(x, &patient, options.flipVertical);
  }
  return true;
}

}  // namespace

bool IsPatientsXmlFile(const std::string& aFileName)
{
  std::string ext = std::filesystem::path(aFileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".xml";
}

bool ExportFromPatientFile(const std::string& aFileName, const std::vector<int32_t>& records,
                           const TExportOptions& options, TExportWriter& writer,
                           const TRunFeedback& feedback, std::string& error)
{
  error.clear();
  // Stays in scope until the return, so it spans the reading in both branches.
  TReadScale scale(options.lifeSize);
  StartGauge(feedback, records.size());
  if (!IsPatientsXmlFile(aFileName))
    return ExportFromCsvFile(aFileName, records, options, writer, feedback, error);
  if (!feedback.KeepGoing()) return true;
  auto visit = [&](std::unique_ptr<TQXPatient> patient, int32_t) {
    StepGauge(feedback);
    for (auto& child : patient->Children) {
      auto* x = dynamic_cast<TXRay*>(child.get());
      if (!x || !OfTemplate(*x, options)) continue;
      feedback.Status("Exporting: " + patient->GetName());
      writer.WriteDataset(*x, patient.get(), options.flipVertical);
    }
    // False ends the visit after this patient, whose datasets have all been handled by then.
    return feedback.KeepGoing();
  };
  // The queue runs, and a stop request is seen, at every patient start tag as well.
  return TQXPatient::VisitXMLFilePatients(aFileName, records, visit, error,
                                          [&feedback] { return feedback.KeepGoing(); }) == 0;
}

void ExportFromOpenPatients(const TOpenPatients& open, const TExportOptions& options,
                            TExportWriter& writer, const TRunFeedback& feedback)
{
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
    TQXPatient* patient = open.Slot(slot);
    if (!patient) continue;
    if (!feedback.KeepGoing()) return;
    for (auto& child : patient->Children) {
      auto* x = dynamic_cast<TXRay*>(child.get());
      if (!x || !OfTemplate(*x, options)) continue;
      // As the main window's life-size switch would have it: a dataset being digitized is
      // not brought to life size.
      if (x->lifeSize == options.lifeSize || (options.lifeSize && x->Digitizing)) {
        // Points go out unflipped here whatever options.flipVertical says, unlike those from a
        // file.
        writer.WriteDataset(*x, patient, false);
        continue;
      }
      TXRay copy;
      copy.CopyXRay(*x, true);
      // With Magn 10, going to life size scales by 100/110 and leaving it by 110/100, so one
      // undoes the other.
      copy.ScaleLife(options.lifeSize ? 100 / (x->Magn + 100) : (x->Magn + 100) / 100);
      copy.lifeSize = options.lifeSize;
      writer.WriteDataset(copy, patient, false);
    }
  }
}
