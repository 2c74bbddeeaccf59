/*
 * Runs one averaging job. RunAverage sets the reading scale and TAverageRunner branches on the
 * source; each branch selects datasets of the template, feeds them to a TAverageBuilder through
 * Add, and either stores the average in run_ or writes it out. Stop requests and refusals from the
 * callbacks all end in the one flag stopped_, which the loops test. Failures to read the source or
 * to write the patients file go through Failed into run_.
 */
#include "stats/derived/average_run.h"

#include <new>

#include "document/patient/patient.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/xml/text_encoding.h"
#include "stats/derived/average_dataset.h"

namespace {

class TAverageRunner {
public:
  TAverageRunner(const TAverageOptions& options, const TAverageFeedback& feedback,
                 TProgressGauge* gauge)
      : o_(options), feedback_(feedback), gauge_(gauge)
  {}

  TAverageRun Run()
  {
    switch (o_.source) {
      case TAverageSource::LoadedDatasets: Loaded(); break;
      case TAverageSource::PatientsFile: PatientsFile(); break;
      case TAverageSource::WithinPatients: WithinPatients(); break;
      case TAverageSource::CsvFile: CsvFile(); break;
      case TAverageSource::CsvPairs: CsvPairs(); break;
    }
    // A recorded failure outranks a stop: Stopped replaces only Done.
    if (run_.outcome == TAverageOutcome::Done && stopped_) run_.outcome = TAverageOutcome::Stopped;
    // run_ holds unique_ptr members and cannot be copied, so it is moved out; the runner serves
    // for a single run.
    return std::move(run_);
  }

private:
  bool GoOn()
  {
    // The flag is never cleared. Once it is set, neither the long process nor the callback is
    // asked again.
    if (!stopped_ && (!LongProcessGoOn() || (feedback_.goOn && !feedback_.goOn()))) stopped_ = true;
    return !stopped_;
  }
  void Step(const std::string& text)
  {
    if (feedback_.status) feedback_.status(text);
    // Without a gauge the position passed is 0, but the step is still made, because its answer can
    // stop the run.
    if (!LongProcessStep(gauge_, gauge_ ? gauge_->Position() + 1 : 0)) stopped_ = true;
  }
  void Start(size_t steps) { StartGauge(gauge_, static_cast<int32_t>(steps)); }

  // Superimposes and sums d; a dataset that cannot be used is reported (name, and what
  // went wrong when it was no missing point).
  bool Add(TAverageBuilder& builder, TXRay& d, const std::string& name)
  {
    bool added = false;
    std::string why;
    // An exception from one dataset becomes a report, so the run can go on with the next.
    // bad_alloc derives from std::exception and must be caught first. When builder.Add merely
    // returns false, why stays empty.
    try {
      added = builder.Add(d);
    } catch (const std::bad_alloc&) {
      why = "not enough memory";
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!added && feedback_.unusable && !feedback_.unusable(name, why)) stopped_ = true;
    return added;
  }

  // The average of builder with the magnification of the run's scale: 0 at life size,
  // else the mean of magnSum over n datasets.
  std::unique_ptr<TXRay> Finish(TAverageBuilder& builder, double magnSum, int32_t n) const
  {
    int32_t count = 0;
    auto average = builder.Finish(count);
    // n is the number of datasets Add accepted, matching magnSum: magnifications 8 and 10 give 9.
    // The count from the builder is the largest count of a single point and is not used here.
    if (average) average->Magn = !o_.lifeSize && n != 0 ? magnSum / n : 0;
    return average;
  }

  void Failed(TAverageOutcome outcome, std::string error)
  {
    run_.outcome = outcome;
    run_.error = std::move(error);
  }

  bool ReadLines(std::vector<std::string>& lines)
  {
    if (ReadCsvDatasetLines(o_.fileName, lines)) return true;
    Failed(TAverageOutcome::ReadFailed, "Cannot read " + o_.fileName);
    return false;
  }

  // The chosen datasets of the old datasets file's entry, or null.
  TXRay* CsvEntry(TQXPatient& holder, const std::vector<std::string>& lines, int32_t entry) const
  {
    TXRay* x = ReadCsvEntry(holder, o_.fileName, lines, entry);
    // Null stands both for an entry that gave no dataset and for one of another template; the
    // callers skip either without a report.
    return x && OfTemplate(*x, o_.templateName) ? x : nullptr;
  }

  bool Visit(const TQXPatient::TPatientVisitor& visit)
  {
    std::string error;
    if (TQXPatient::VisitXMLFilePatients(o_.fileName, o_.entries, visit, error) == 0) return true;
    Failed(TAverageOutcome::ReadFailed, error);
    return false;
  }

  void Loaded()
  {
    TAverageBuilder builder(o_.supimpName, o_.reference);
    std::vector<std::pair<TQXPatient*, TXRay*>> datasets;
    // Filtering comes before Start so that the gauge is sized by the datasets that will really be
    // stepped.
    for (const auto& entry : o_.loaded)
      if (OfTemplate(*entry.second, o_.templateName)) datasets.push_back(entry);
    Start(datasets.size());
    for (const auto& [patient, dataset] : datasets) {
      if (!GoOn()) break;
      // A working copy: the open datasets are never moved.
      TXRay copy;
      copy.CopyXRay(*dataset, true);
      Add(builder, copy, patient->GetName());
      Step("Calculating: " + patient->GetName());
    }
    int32_t n = 0;
    run_.average = builder.Finish(n);
  }

  void PatientsFile()
  {
    TAverageBuilder builder(o_.supimpName, o_.reference);
    Start(o_.entries.size());
    double birthSum = -0.5;
    const bool read = Visit([&](std::unique_ptr<TQXPatient> patient, int32_t) {
      if (!GoOn()) return false;
      Step("Calculating: " + patient->GetName());
      for (TXRay* x : ChosenDatasets(*patient, o_.templateName, o_.choice, o_.comments)) {
        if (stopped_) break;
        // The dataset is moved in place without a copy, since the visitor owns the patient and
        // discards it on return. The birth date is added once per accepted dataset, so a patient
        // with three datasets weighs three times.
        if (Add(builder, *x, patient->GetName())) AddToDateSum(birthSum, patient->DateOfBirth);
      }
      return !stopped_;
    });
    // After a read failure the builder is dropped with its sums, so no partial average is handed
    // back.
    if (!read) return;
    int32_t n = 0;
    auto average = builder.Finish(n);
    if (!average) return;
    run_.patient = std::make_unique<TQXPatient>();
    run_.patient->SetName("Average Patient");
    if (n != 0 && birthSum != -0.5) run_.patient->DateOfBirth = birthSum / n;
    run_.shown = AppendNamed(*run_.patient, std::move(average));
  }

  void WithinPatients()
  {
    const TTextEncoding& encoding = TTextEncoding::UTF8();
    Start(o_.entries.size());
    std::string patients;
    const bool read = Visit([&](std::unique_ptr<TQXPatient> patient, int32_t) {
      if (!GoOn()) return false;
      Step("Calculating: " + patient->GetName());
      // A builder per patient keeps the sums of different patients apart; a given reference is
      // still shared by all of them.
      TAverageBuilder builder(o_.supimpName, o_.reference);
      double magnSum = 0, dateSum = -0.5;
      int32_t n = 0;
      for (TXRay* x : ChosenDatasets(*patient, o_.templateName, TDatasetChoice::All, {})) {
        if (stopped_) break;
        // The patient is written with its datasets as stored: the sums take a copy.
        TXRay copy;
        copy.CopyXRay(*x, true);
        if (!Add(builder, copy, patient->GetName())) continue;
        magnSum += x->Magn;
        ++n;
        AddToDateSum(dateSum, x->DateTaken);
      }
      // A patient for whom no average was started is left out of the output altogether.
      if (auto average = Finish(builder, magnSum, n)) {
        // Replaces the "Average of ..." comment that the builder wrote.
        average->Comments = o_.comments;
        // Replaces the builder's date, which is divided by the largest point count, with the mean
        // over the n accepted datasets.
        if (n != 0 && dateSum != -0.5) average->DateTaken = dateSum / n;
        AppendNamed(*patient, std::move(average));
        // The patient's text, now including the average, is appended to one string in memory; the
        // file is written once, after the visit.
        patient->WriteXMLStream(patients, encoding);
      }
      return !stopped_;
    });
    // Returning here means that a failed read never gets as far as creating the output file.
    if (!read) return;
    try {
      TQXPatient::SaveBlockToXMLFileCreate(o_.outputFileName, patients, encoding);
    } catch (const std::exception& e) {
      Failed(TAverageOutcome::WriteFailed, e.what());
    }
  }

  void CsvFile()
  {
    // The date taken of an average of an old datasets file is the copied one.
    TAverageBuilder builder(o_.supimpName, o_.reference, false);
    Start(o_.entries.size());
    std::vector<std::string> lines;
    if (!ReadLines(lines)) return;
    float magnSum = 0;
    int32_t n = 0;
    for (int32_t entry : o_.entries) {
      if (!GoOn()) break;
      TQXPatient holder;
      TXRay* x = CsvEntry(holder, lines, entry);
      // A skipped entry takes no gauge step, so the bar may end short of the number of entries.
      if (!x) continue;
      Step("Calculating: " + x->name);
      if (!Add(builder, *x, x->name)) continue;
      magnSum += static_cast<float>(x->Magn);
      ++n;
    }
    auto average = Finish(builder, magnSum, n);
    // Unlike the patients file branch, this one hands back a patient even when no average was
    // made; shown is then null.
    run_.patient = std::make_unique<TQXPatient>();
    if (average) run_.shown = AppendNamed(*run_.patient, std::move(average));
  }

  void CsvPairs()
  {
    Start(o_.entries.size());
    std::vector<std::string> lines;
    if (!ReadLines(lines)) return;
    // A last entry without a partner is left out.
    for (size_t first = 0; first + 1 < o_.entries.size(); first += 2) {
      // The date taken of an average of an old datasets file is the copied one.
      TAverageBuilder builder(o_.supimpName, o_.reference, false);
      float magnSum = 0;
      int32_t n = 0;
      for (size_t j = first; j < first + 2; ++j) {
        // This leaves only the inner loop. After a stop the outer loop still runs on, but each
        // later pair breaks here before adding anything, so Finish gives null and nothing is
        // appended.
        if (!GoOn()) break;
        TQXPatient holder;
        TXRay* x = CsvEntry(holder, lines, o_.entries[j]);
        // When one entry of a pair is skipped, the average is made from the other alone.
        if (!x) continue;
        Step("Calculating: " + x->name);
        if (!Add(builder, *x, x->name)) continue;
        magnSum += static_cast<float>(x->Magn);
        ++n;
      }
      // Written without a patient, so the line's name field holds the average's own name.
      const auto average = Finish(builder, magnSum, n);
      if (!average) continue;
      // Each pair is appended on its own: one that cannot be does not hold back the next.
      const TReturnStruct result = SaveDatasetToCsvFileAppend(*average, o_.outputFileName);
      if (result.returnType != rtOK && feedback_.appendFailed) feedback_.appendFailed(result.title);
    }
  }

  const TAverageOptions& o_;
  const TAverageFeedback& feedback_;
  TProgressGauge* gauge_;
  TAverageRun run_;
  bool stopped_ = false;
};

}  // namespace

TAverageRun RunAverage(const TAverageOptions& options, const TAverageFeedback& feedback,
                       TProgressGauge* gauge)
{
  // The scale is a named local, so it outlives the temporary runner and covers the whole run,
  // including the writing of the output.
  const TReadScale scale(options.lifeSize);
  return TAverageRunner(options, feedback, gauge).Run();
}
