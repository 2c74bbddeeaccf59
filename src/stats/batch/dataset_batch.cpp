/*
 * Fills the table for one batch. ReadDatasetBatch empties it, sets the reading scale and picks a
 * reader by file extension; both readers hand their datasets to one Add. Add passes over datasets
 * of another template, gets coordinates from ShapeCoordinates and text from DatasetLabel, and
 * appends a row. The first usable dataset fixes the point count and dimensions that later ones
 * must match. A refusal from the unusable callback clears running_, which the reading loops test
 * before they go on.
 */
#include "stats/batch/dataset_batch.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "document/patient/patient.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"

namespace {

bool IsPatientsFile(const std::string& fileName)
{
  std::string ext = std::filesystem::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".xml";
}

class TBatchReader {
public:
  TBatchReader(const TBatchInput& input, TDatasetTable& table, const TBatchFeedback& feedback)
      : in_(input), table_(table), feedback_(feedback)
  {}

  bool GoOn() const { return running_ && (!feedback_.goOn || feedback_.goOn()); }

  void Status(const std::string& text) const
  {
    if (feedback_.status) feedback_.status(text);
  }

  void Progress(int32_t position) const
  {
    if (feedback_.progress)
      feedback_.progress(position, static_cast<int32_t>(in_.entries.size()) + 1);
  }

  bool OfTemplate(const TXRay& x) const { return x.xRType && x.xRType->name == in_.templateName; }

  // Adds x when it is of the chosen template.
  void Add(TXRay& x, const TQXPatient* patient)
  {
    if (!OfTemplate(x)) return;
    const std::string& name = patient ? patient->GetName() : x.name;
    std::vector<double> coords;
    int32_t dims = 2;
    const bool usable = ShapeCoordinates(x, in_.shapeName, in_.flipY, coords, dims);
    // dims starts at 2, so this division is defined even when ShapeCoordinates returned before
    // setting it.
    const int32_t points = static_cast<int32_t>(coords.size()) / dims;
    // Empty rows mean that no shape size is known yet. Reset adds row 0, so this happens once per
    // batch.
    if (usable && table_.rows.empty()) table_.Reset(points, dims, in_.entries.size());
    // Points and dims are compared separately: 6 points in 2 dimensions and 4 points in 3 both
    // give 12 values, which the length check in AddRow would accept.
    if (!usable || points != table_.PointCount || dims != table_.Dims) {
      if (feedback_.unusable && !feedback_.unusable(name)) running_ = false;
      return;
    }
    const bool female = patient ? patient->Sex : x.OV_Sex;
    table_.AddRow(coords, DatasetLabel(x, patient, in_.label), female ? 1 : 0);
  }

  TStatus ReadPatients()
  {
    Status("Reading...");
    int32_t read = 0;
    auto visit = [&](std::unique_ptr<TQXPatient> patient, int32_t) {
      if (!GoOn()) return false;
      Status("Calculating: " + patient->GetName());
      Progress(++read);
      for (auto& child : patient->Children) {
        auto* x = dynamic_cast<TXRay*>(child.get());
        if (!x) continue;
        // Between the datasets of one patient only running_ is tested; goOn is asked before and
        // after each patient.
        if (!running_) break;
        x->name = patient->GetName();
        Add(*x, patient.get());
      }
      return GoOn();
    };
    std::string error;
    if (TQXPatient::VisitXMLFilePatients(in_.fileName, in_.entries, visit, error) != 0)
      return TStatus::Failure(error);
    return {};
  }

  TStatus ReadCsv()
  {
    std::vector<std::string> lines;
    if (!ReadCsvDatasetLines(in_.fileName, lines))
      return TStatus::Failure("Cannot read " + in_.fileName);
    for (int32_t entry : in_.entries) {
      if (!GoOn()) break;
      // Entries count from 1, so entry 5 is lines[4]; 0 and 1 both select the first line.
      const size_t n = entry < 2 ? 0 : static_cast<size_t>(entry - 1);
      // holder owns x and dies with this iteration, so whatever the table keeps must be copied. It
      // is not passed to Add as a patient: name and sex then come from the dataset itself.
      TQXPatient holder;
      auto& x = static_cast<TXRay&>(*holder.AddChild(&NewRecord<TXRay>));
      if (n >= lines.size() || LoadDatasetFromCsvLine(x, lines[n], in_.fileName, false) != 0)
        return TStatus::Invalid(Format("Dataset %d of %s cannot be read", {entry, in_.fileName}));
      if (!OfTemplate(x)) continue;
      Status("Reading: " + x.name);
      Add(x, nullptr);
    }
    return {};
  }

private:
  const TBatchInput& in_;
  TDatasetTable& table_;
  const TBatchFeedback& feedback_;
  bool running_ = true;
};

}  // namespace

bool ShapeCoordinates(TXRay& x, const std::string& shapeName, bool flipY,
                      std::vector<double>& coords, int32_t& dims)
{
  coords.clear();
  if (!x.xRType) return false;
  // The points read below belong to the template, so x must be transferred into it first. coords
  // holds copies, which the transfer of the next dataset cannot change.
  x.TransferTo();
  auto* shape = dynamic_cast<TXRPCA*>(x.xRType->FindElement(shapeName, xrPCA));
  if (!shape || !shape->AllPointsValid()) return false;
  std::vector<TXRPoint*> points;
  shape->AllPointsList(points);
  dims = shape->Dimensions();
  const double flip = flipY ? -1.0 : 1.0;
  for (TXRPoint* p : points) {
    // Stored values 125 and 40 become 12.5 and, with flipY, -4 mm; Z is never negated.
    coords.push_back(p->GetX() / 10);
    coords.push_back(flip * p->GetY() / 10);
    if (dims == 3) coords.push_back(p->GetZ() / 10);
  }
  return !points.empty();
}

std::string DatasetLabel(const TXRay& x, const TQXPatient* patient, const TLabelOptions& o)
{
  std::string label;
  auto add = [&label](const std::string& part) { label += " " + part; };
  if (patient) {
    if (o.id) add(patient->GetID());
    if (o.name) add(patient->GetName());
    if (o.age) add(x.AgeString());
    if (o.birthDate) add(DateToStr(patient->DateOfBirth, ValueFormatSettings));
    if (o.sexLetter) add(patient->Sex ? "F" : "M");
    if (o.sexNumber) add(patient->Sex ? "1" : "0");
  } else if (o.name) {
    add(x.name);
  }
  if (o.comments) add(x.Comments);
  if (o.magnification) add(FormatFloat("0.####", x.Magn, ValueFormatSettings));
  if (o.dateTaken) add(DateToStr(x.DateTaken, ValueFormatSettings));
  // Each part brings its own leading space: ID 17 and letter F build " 17 F", cut here to "17 F".
  const size_t first = label.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : label.substr(first);
}

TStatus ReadDatasetBatch(const TBatchInput& input, TDatasetTable& table,
                         const TBatchFeedback& feedback)
{
  // Add takes empty rows as the sign to set up the table, so earlier contents must go first.
  table = TDatasetTable();
  TReadScale scale(input.lifeSize);
  TBatchReader reader(input, table, feedback);
  reader.Progress(0);
  return IsPatientsFile(input.fileName) ? reader.ReadPatients() : reader.ReadCsv();
}
