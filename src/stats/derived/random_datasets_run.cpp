/*
 * Reads the chosen datasets, superimposes each on a work dataset and keeps only their coordinates,
 * then creates new datasets or correlates measurements from them. The first dataset of the
 * template met while reading sets up the work dataset, which later serves as the pattern for
 * created datasets or as the scratch dataset for measuring. Output is gathered in memory and
 * appended at the end. Failures and stops are recorded in one run result, which the steps share.
 */
#include "stats/derived/random_datasets_run.h"

#include <filesystem>
#include <memory>

#include "document/analysis/xr_analysis.h"
#include "document/elements/value_text.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/long_process.h"
#include "framework/text/format_settings.h"
#include "framework/xml/text_encoding.h"
#include "stats/derived/average_dataset.h"
#include "stats/derived/random_datasets.h"

namespace {

// Appends text to a file (made when missing); the file is whole or unchanged.
void AppendWholeText(const std::string& fileName, const std::string& text)
{
  const std::string before = std::filesystem::exists(fileName) ? ReadWholeFile(fileName) : "";
  WriteFileAtomically(fileName, before + text);
}

// Carries the state of a single run. Options and feedback are held by reference and must outlive
// the runner.
class TRandomDatasetsRunner {
public:
  TRandomDatasetsRunner(const TRandomDatasetsOptions& options, const TRandomDatasetsFeedback& feedback)
      : o_(options), feedback_(feedback)
  {}

  TRandomDatasetsRun Run()
  {
    {
      // The inner block limits the scale object to the reading; it is gone before anything is
      // created or measured.
      const TReadScale scale(o_.lifeSize);
      // On false the reader has already filled run_ with the failure, so it is returned as it
      // stands.
      if (!(IsPatientsFileName(o_.fileName) ? ReadPatients() : ReadCsv())) return run_;
    }
    if (!work_) return Ended(TRandomDatasetsOutcome::NoDatasets);
    if (o_.kind == TRandomDatasetsKind::Correlation) Correlations();
    else CreateDatasets();
    // A stop replaces only Done, so a missing analysis or a failed write is still reported after a
    // stop.
    if (run_.outcome == TRandomDatasetsOutcome::Done && stopped_)
      run_.outcome = TRandomDatasetsOutcome::Stopped;
    return run_;
  }

private:
  TRandomDatasetsRun Ended(TRandomDatasetsOutcome outcome, std::string error = {},
                           std::string reason = {})
  {
    run_.outcome = outcome;
    run_.error = std::move(error);
    run_.reason = std::move(reason);
    return run_;
  }
  bool GoOn()
  {
    // A stop is remembered: once stopped_ is set, neither source is asked again and each later
    // call answers false.
    if (!stopped_ && (!LongProcessGoOn() || (feedback_.goOn && !feedback_.goOn()))) stopped_ = true;
    return !stopped_;
  }
  void Status(const std::string& text) const
  {
    if (feedback_.status) feedback_.status(text);
  }

  // Superimposes d on the work dataset and keeps its points; d of another template is
  // passed over. A dataset that cannot be used is reported (name).
  void Add(TXRay& d, const std::string& name)
  {
    if (!OfTemplate(d, o_.templateName)) return;
    if (!work_) {
      work_ = std::make_unique<TXRay>();
      // Without a reference the first dataset of the template becomes the base, and is then itself
      // superimposed on its own copy below.
      work_->CopyXRay(o_.reference ? *o_.reference : d, false);
    }
    // The point counts must agree because coords_ is later indexed by point number across all
    // datasets.
    if (SuperimposeOnto(*work_, d, o_.supimpName) && d.Points.size() == work_->Points.size()) {
      std::vector<TPointCoords> points;
      // Coordinates are copied out because the callers destroy the dataset soon after Add returns.
      for (auto& p : d.Points) points.push_back({p->GetX(), p->GetY(), p->GetZ(), p->GetValid()});
      coords_.push_back(std::move(points));
      return;
    }
    // Without a callback reading simply goes on. A false answer ends the reading only; stopped_
    // stays untouched, so the datasets kept so far are still used.
    if (feedback_.unusable && !feedback_.unusable(name)) readEnded_ = true;
  }

  bool ReadPatients()
  {
    std::string error;
    const int32_t read = TQXPatient::VisitXMLFilePatients(
        o_.fileName, o_.entries,
        [&](std::unique_ptr<TQXPatient> patient, int32_t) {
          // The callback owns the patient, which is destroyed on return together with the datasets
          // handed to Add.
          if (readEnded_ || !GoOn()) return false;
          for (TXRay* x : ChosenDatasets(*patient, o_.templateName, o_.choice, o_.comments)) {
            if (readEnded_) break;
            Status("Reading: " + patient->GetName());
            Add(*x, patient->GetName());
          }
          return !readEnded_;
        },
        error);
    if (read != 0) Ended(TRandomDatasetsOutcome::ReadFailed, error);
    return read == 0;
  }

  bool ReadCsv()
  {
    std::vector<std::string> lines;
    if (!ReadCsvDatasetLines(o_.fileName, lines)) {
      Ended(TRandomDatasetsOutcome::ReadFailed, "Cannot read " + o_.fileName);
      return false;
    }
    for (int32_t entry : o_.entries) {
      if (readEnded_ || !GoOn()) break;
      // One holder per entry, so the dataset x points to lives only until the end of this pass.
      TQXPatient holder;
      TXRay* x = ReadCsvEntry(holder, o_.fileName, lines, entry);
      // A missing or unreadable line is passed over silently; unusable is asked only about
      // datasets that fail in Add.
      if (!x) continue;
      Status("Reading: " + x->name);
      Add(*x, x->name);
    }
    return true;
  }

  void CreateDatasets()
  {
    const bool random = o_.kind == TRandomDatasetsKind::Random;
    const bool xml = IsPatientsFileName(o_.outputFileName);
    // One generator serves all created datasets, so equal input, options and seed repeat the same
    // series.
    TUniformRandom generator(o_.seed);
    const std::vector<TPointSpread> spreads = random ? PointSpreads(coords_) : std::vector<TPointSpread>{};
    const TTextEncoding& encoding = TTextEncoding::UTF8();
    std::string block;
    for (int32_t i = 0; i < o_.count; ++i) {
      // Leaving here drops the block, and neither output file has been touched yet.
      if (!GoOn()) return;
      const std::vector<TPointCoords> points =
          random ? RandomPoints(spreads, generator)
                 : PermutedPoints(coords_, static_cast<size_t>(i), o_.nonRandom, generator);
      const std::string name = Format("Permutation %d", {i + 1});
      TQXPatient out;
      out.SetName(name);
      auto dataset = std::make_unique<TXRay>();
      // Starts from a copy of the work dataset and replaces only the coordinates and validity of
      // its points.
      dataset->CopyXRay(*work_, false);
      for (size_t p = 0; p < points.size() && p < dataset->Points.size(); ++p) {
        dataset->Points[p]->SetXYZ(points[p].x, points[p].y, points[p].z);
        dataset->Points[p]->SetValid(points[p].valid);
      }
      TXRay* added = AppendNamed(out, std::move(dataset));
      // Set after the append, so this name holds whatever the append assigned.
      added->name = name;
      Status("Writing: " + name);
      if (xml) out.WriteXMLStream(block, encoding);
      else block += CsvDatasetLine(*added);
    }
    if (xml) {
      const TReturnStruct result = TQXPatient::SaveBlockToXMLFileAppend(o_.outputFileName, block);
      if (result.returnType != rtOK)
        return void(Ended(TRandomDatasetsOutcome::WriteFailed, result.title, result.subtitle));
    } else if (!block.empty()) {
      // The datasets writer ends the block with the last line's break itself.
      block.resize(block.size() - 2);
      // Named like the other outputs that cannot be written; the writer's words follow.
      const TReturnStruct result = SaveCsvBlockAppend(o_.outputFileName, block);
      if (result.returnType != rtOK)
        return void(Ended(TRandomDatasetsOutcome::WriteFailed,
                          "File error writing to " + o_.outputFileName,
                          result.title + "\n" + result.subtitle));
    }
    // Runs after the datasets have been appended, so a failure here reports WriteFailed although
    // the new datasets are already in their file.
    if (random && !o_.spreadFileName.empty()) {
      Status("Writing average and standard deviations.");
      std::vector<std::string> names;
      // Names are matched to spreads by position in the template's list of points. Without a
      // template the lines have no names.
      if (work_->xRType)
        for (auto& p : work_->xRType->DigPoints) names.push_back(p->name);
      Appended(o_.spreadFileName, SpreadText(spreads, names));
    }
  }

  // Appends text to the file; a file that cannot be written ends the run as WriteFailed
  // with the reason, as a patients file does.
  bool Appended(const std::string& fileName, const std::string& text)
  {
    // Turns the exceptions of the file functions into a run outcome, so that they don't leave Run.
    try {
      AppendWholeText(fileName, text);
      return true;
    } catch (const std::exception& e) {
      Ended(TRandomDatasetsOutcome::WriteFailed, "File error writing to " + fileName, e.what());
      return false;
    }
  }

  // Samples of count permuted datasets each; the correlations of every pair of the
  // analysis's measurements within each sample, appended to the output.
  void Correlations()
  {
    work_->TransferTo();
    auto* analysis = work_->xRType ? dynamic_cast<TXRAnalysis*>(
                                         work_->xRType->FindElement(o_.analysisName, xrAnalysis))
                                   : nullptr;
    if (!analysis) return void(Ended(TRandomDatasetsOutcome::NoAnalysis));
    std::vector<TXRVariable*> variables;
    // Other kinds of elements in the analysis are passed over, and only variables are paired.
    for (TXRayElement* e : analysis->points)
      if (auto* v = dynamic_cast<TXRVariable*>(e)) variables.push_back(v);
    std::vector<std::string> pairNames;
    std::vector<std::pair<size_t, size_t>> pairs;
    // Each unordered pair occurs once: variables A, B and C give A-B, A-C and B-C. Writing i + 1 <
    // size() keeps an empty list from wrapping around, as size() - 1 would.
    for (size_t i = 0; i + 1 < variables.size(); ++i)
      for (size_t j = i + 1; j < variables.size(); ++j) {
        pairNames.push_back(variables[i]->name + " vs. " + variables[j]->name);
        pairs.emplace_back(i, j);
      }
    work_->SetCurrentAnalysis(analysis->name);
    TUniformRandom generator(o_.seed);
    const auto count = static_cast<size_t>(o_.count);
    // One row per sample and one column per pair; the zeros remain in samples that a stop leaves
    // uncomputed.
    std::vector<std::vector<float>> table(static_cast<size_t>(o_.samples),
                                          std::vector<float>(pairs.size(), 0.0f));
    std::vector<std::vector<float>> values(variables.size(), std::vector<float>(count));
    // valid is never set back to true: a variable that gives no number in one dataset is out for
    // the rest of the run. CorrelationText applies the final inUse to all rows, so such a pair
    // loses its whole column, including samples computed earlier.
    std::vector<bool> valid(variables.size(), true), inUse(pairs.size(), true);
    for (size_t s = 0; s < table.size(); ++s) {
      Status(Format("Calculating correlations on Sample %d", {int32_t(s + 1)}));
      // Asked every dataset so that a stop ends a large sample at once.
      for (size_t d = 0; d < count && GoOn(); ++d) {
        // The index 0 has no effect, since with nonRandom false every point comes from a dataset
        // drawn by the generator.
        const std::vector<TPointCoords> points = PermutedPoints(coords_, 0, false, generator);
        for (size_t p = 0; p < points.size() && p < work_->Points.size(); ++p) {
          work_->Points[p]->SetXYZ(points[p].x, points[p].y, points[p].z);
          work_->Points[p]->SetValid(points[p].valid);
        }
        // Must follow the new coordinates and precede the reading of the variables, which are
        // measured on the template's elements.
        work_->TransferTo();
        for (size_t v = 0; v < variables.size(); ++v) {
          double value = 0;
          if (TryTextToValue(variables[v]->TextPlain(work_.get(), -2), value))
            values[v][d] = static_cast<float>(value);
          else
            valid[v] = false;
        }
      }
      // A sample cut short is not correlated, because the rest of values still holds numbers from
      // the previous sample or the initial zeros.
      if (stopped_) break;
      for (size_t l = 0; l < pairs.size(); ++l) {
        const auto [i, j] = pairs[l];
        inUse[l] = valid[i] && valid[j];
        if (inUse[l]) table[s][l] = OnePassCorrelation(values[i], values[j]);
      }
    }
    Status("Writing correlations.");
    // Also reached after a stop, so the samples finished by then are written.
    Appended(o_.outputFileName, CorrelationText(pairNames, inUse, table));
  }

  const TRandomDatasetsOptions& o_;
  const TRandomDatasetsFeedback& feedback_;
  TRandomDatasetsRun run_;
  // Null until the first dataset of the template arrives, which is how Run tells that none was
  // found.
  std::unique_ptr<TXRay> work_;
  // Outer index is the usable dataset in reading order, inner index the point of the work dataset.
  TDatasetCoords coords_;
  bool stopped_ = false;
  // Ends the reading alone, unlike stopped_, which ends the whole run.
  bool readEnded_ = false;
};

}  // namespace

TRandomDatasetsRun RunRandomDatasets(const TRandomDatasetsOptions& options,
                                     const TRandomDatasetsFeedback& feedback)
{
  return TRandomDatasetsRunner(options, feedback).Run();
}
