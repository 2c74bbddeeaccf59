/*
 * Ranks the datasets of a file against the current one in two passes over that file. The scan
 * measures each chosen dataset and keeps only its distance and its place in the file; after
 * sorting, the delivery reads the selected entries again, to open them as patients or to write
 * them as lines of a list. PrepareShapeOrder has to fill the reference before RunShapeOrder is
 * called. The feedback callbacks can end either pass early, and the outcome tells how the run
 * finished.
 */
#include "stats/derived/shape_order_run.h"

#include "document/elements/value_text.h"
#include "document/patient/patient.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/long_process.h"

namespace {

std::string QuotedField(const std::string& text)
{
  // The blanks are part of the field, so two fields in a row are separated by two of them.
  return " \"" + text + "\" ";
}

class TShapeOrderRunner {
public:
  TShapeOrderRunner(const TShapeOrderOptions& options, const TShapeReference& reference,
                    const TShapeOrderFeedback& feedback)
      : o_(options), ref_(reference), feedback_(feedback)
  {}

  TShapeOrderRun Run()
  {
    // Entries that could not be measured only set this flag and get no place in the ranking;
    // proceed is told about them, even when nothing at all was measured.
    bool someFailed = false;
    if (!Scan(someFailed)) return std::move(run_);
    if (feedback_.proceed && !feedback_.proceed(run_.distances.size(), someFailed))
      return Ended(TShapeOrderOutcome::Declined);
    SortByDistance(run_.distances);
    Deliver();
    return std::move(run_);
  }

private:
  TShapeOrderRun Ended(TShapeOrderOutcome outcome, std::string error = {})
  {
    run_.outcome = outcome;
    run_.error = std::move(error);
    return std::move(run_);
  }
  // A callback that is not set counts as yes. The program's own LongProcessGoOn is asked first,
  // and when it refuses, goOn is not called.
  static bool Asked(const std::function<bool()>& goOn) { return LongProcessGoOn() && (!goOn || goOn()); }
  bool Patients() const { return IsPatientsFileName(o_.fileName); }

  bool Measure(TXRay& x, double& distance) const
  {
    switch (o_.measure) {
      case TShapeMeasure::Procrustes: return ShapeDistance(x, o_.shapeName, ref_.shape, distance);
      case TShapeMeasure::Superimposition:
        // current is needed again for each dataset here, because the superimposition is computed
        // between the two; the other measures need only the stored reference.
        return o_.current && SuperimposedDistance(*o_.current, x, o_.supimpName, o_.drawingName,
                                                  ref_.drawing, distance);
      case TShapeMeasure::Analysis:
        return AnalysisDistance(x, o_.analysisName, ref_.values, ref_.usable, distance);
    }
    return false;
  }

  // False when the source cannot be read.
  bool Scan(bool& someFailed)
  {
    // Counts the datasets tried, including those that fail, so the progress number can run ahead
    // of the size of the ranking.
    int32_t loaded = 0;
    auto measure = [&](TXRay& x, int32_t entry, int32_t recordIndex) {
      ++loaded;
      if (feedback_.status) feedback_.status(std::to_string(loaded) + ": Scanning... " + x.name);
      double distance = 0;
      if (Measure(x, distance))
        run_.distances.push_back({distance, entry, recordIndex, {}});
      else
        someFailed = true;
    };
    if (Patients()) {
      std::string error;
      const int32_t read = TQXPatient::VisitXMLFilePatients(
          o_.fileName, o_.entries,
          [&](std::unique_ptr<TQXPatient> patient, int32_t entry) {
            if (!Asked(feedback_.scanGoOn)) return false;
            if (o_.excludeSame && patient->GetName() == o_.currentName) return true;
            const auto chosen = ChosenDatasets(*patient, ref_.templateName, o_.choice, o_.comments);
            // The patient is destroyed when this callback returns, so the dataset is remembered by
            // its index among the children and not by pointer.
            if (!chosen.empty()) measure(*chosen.front(), entry, patient->ChildIndex(chosen.front()));
            return true;
          },
          error);
      if (read != 0) Ended(TShapeOrderOutcome::ReadFailed, error);
      return read == 0;
    }
    std::vector<std::string> lines;
    if (!ReadCsvDatasetLines(o_.fileName, lines)) {
      Ended(TShapeOrderOutcome::ReadFailed, "Cannot read " + o_.fileName);
      return false;
    }
    for (int32_t entry : o_.entries) {
      if (!Asked(feedback_.scanGoOn)) break;
      TQXPatient holder;
      TXRay* x = ReadCsvEntry(holder, o_.fileName, lines, entry);
      // Entries skipped here are not failures and leave someFailed alone. The name compared is the
      // dataset's own, as there is no patient record to take it from.
      if (!x || !OfTemplate(*x, ref_.templateName) || (o_.excludeSame && x->name == o_.currentName))
        continue;
      // -1 because a line of this file holds the dataset directly, with no record index to find it
      // by.
      measure(*x, entry, -1);
    }
    return true;
  }

  void Deliver()
  {
    const bool loading =
        o_.delivery == TShapeDelivery::LoadBest || o_.delivery == TShapeDelivery::LoadWorst;
    const bool patients = Patients();
    std::vector<std::string> lines;
    if (!patients) ReadCsvDatasetLines(o_.fileName, lines);
    std::string list;
    // Each k indexes the sorted list, so matches are opened or listed in delivery order, whatever
    // their order in the file.
    for (size_t k : DeliveryOrder(run_.distances.size(), o_.delivery, o_.number)) {
      if (!Asked(feedback_.deliveryGoOn)) return void(Ended(TShapeOrderOutcome::Stopped));
      // Running out of room just ends the loop: the outcome stays Done, and patients already
      // opened remain open.
      if (loading && feedback_.hasRoom && !feedback_.hasRoom()) break;
      TDistIndex& entry = run_.distances[k];
      if (patients) {
        std::unique_ptr<TQXPatient> found;
        std::string error;
        // Reads the single patient again. The scan's object is gone, and a superimposition would
        // have moved its dataset, whereas this one has the coordinates of the file. Returning
        // false ends the visit once it is found.
        TQXPatient::VisitXMLFilePatients(o_.fileName, {entry.fileIndex},
                                         [&](std::unique_ptr<TQXPatient> p, int32_t) {
                                           found = std::move(p);
                                           return false;
                                         },
                                         error);
        if (!found) continue;
        found->FileName = o_.fileName;
        if (loading) {
          // The index comes from the scan's reading of the file, so it is checked against this
          // one; if it does not fit, the patient opens with nothing selected.
          TRadChild* select = entry.xrayIdx >= 0 && entry.xrayIdx < found->ChildCount()
                                  ? dynamic_cast<TXRay*>(found->Child(entry.xrayIdx))
                                  : nullptr;
          if (feedback_.open) feedback_.open(std::move(found), select);
          continue;
        }
        entry.dataStr = QuotedField(found->GetID()) + QuotedField(found->GetName()) +
                        (found->Sex ? "F" : "M") + " " + DateToValueText(found->DateOfBirth) + " ";
      } else {
        auto patient = std::make_unique<TQXPatient>();
        TXRay* x = ReadCsvEntry(*patient, o_.fileName, lines, entry.fileIndex);
        if (!x) continue;
        if (loading) {
          // The file has datasets but no patients, so the new patient takes its name, birth date
          // and sex from the dataset.
          patient->SetName(x->name);
          patient->DateOfBirth = x->OV_DateOfBirth;
          patient->Sex = x->OV_Sex;
          patient->FileName = o_.fileName;
          if (feedback_.open) feedback_.open(std::move(patient), x);
          continue;
        }
        if (feedback_.status) feedback_.status("Writing... " + x->name);
        entry.dataStr = QuotedField(x->name) + (x->OV_Sex ? "F" : "M") + " " +
                        DateToValueText(x->OV_DateOfBirth) + QuotedField(x->Comments) +
                        DateToValueText(x->DateTaken) + " ";
      }
      list += SortedListLine(entry);
    }
    if (loading) return;
    try {
      // The list is written in one go after the loop, so a stopped delivery leaves the output file
      // untouched. The three leading bytes are the UTF-8 byte order mark.
      WriteFileAtomically(o_.outputFileName, "\xEF\xBB\xBF" + list);
    } catch (const std::exception& e) {
      Ended(TShapeOrderOutcome::WriteFailed, e.what());
    }
  }

  // References to the caller's objects: the runner must not outlive the RunShapeOrder call that
  // makes it.
  const TShapeOrderOptions& o_;
  const TShapeReference& ref_;
  const TShapeOrderFeedback& feedback_;
  TShapeOrderRun run_;
};

}  // namespace

TShapeReferenceCheck PrepareShapeOrder(const TShapeOrderOptions& options, TShapeReference& reference)
{
  TXRay* current = options.current;
  // Clears what an earlier call left, since only the fields of the chosen measure are filled
  // below.
  reference = {};
  if (current) current->TransferTo();
  switch (options.measure) {
    case TShapeMeasure::Procrustes:
      // Looked up separately because ShapeReferenceCoordinates returns an empty list both for a
      // missing shape and for an invalid point.
      if (!current || !current->xRType || !current->xRType->FindElement(options.shapeName, xrPCA))
        return TShapeReferenceCheck::NoShape;
      reference.shape = ShapeReferenceCoordinates(*current, options.shapeName);
      if (reference.shape.empty()) return TShapeReferenceCheck::InvalidPoints;
      break;
    case TShapeMeasure::Superimposition:
      if (!current || !DrawingReferencePoints(*current, options.drawingName, reference.drawing))
        return TShapeReferenceCheck::InvalidDrawing;
      break;
    case TShapeMeasure::Analysis:
      if (!current ||
          !AnalysisReferenceValues(*current, options.analysisName, reference.values, reference.usable))
        return TShapeReferenceCheck::NoAnalysis;
      break;
  }
  // current cannot be null here: each case above has returned without it. The scan uses this name
  // to pick datasets of the same template.
  reference.templateName = current->xRType ? current->xRType->name : std::string();
  return TShapeReferenceCheck::Ready;
}

TShapeOrderRun RunShapeOrder(const TShapeOrderOptions& options, const TShapeReference& reference,
                             const TShapeOrderFeedback& feedback)
{
  return TShapeOrderRunner(options, reference, feedback).Run();
}
