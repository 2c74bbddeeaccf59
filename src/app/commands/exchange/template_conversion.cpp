/*
 * Converts datasets from one tracing template to another, one dataset at a time or a whole file.
 * Points and curves are paired by name, then moved by position: a name from the correspondences is
 * looked up in the source type's list, and the index found there selects the element in the
 * dataset. The file conversion gathers its output in one string and writes it after the last
 * record, taking one path for patients XML and another for CSV dataset lines.
 */
#include "app/commands/exchange/template_conversion.h"

#include "app/commands/exchange/export_sources.h"
#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/ansi_codepage.h"

namespace {

// The position of the first element of the list named name; -1 when none.
int IndexOfName(const TElementOwnList& list, const std::string& name)
{
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->name == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> MatchNames(const TElementOwnList& source, const TElementOwnList& target)
{
  std::vector<std::string> names;
  for (auto& e : target)
    names.push_back(IndexOfName(source, e->name) >= 0 ? e->name : NoCorrespondence);
  return names;
}

// Types are compared by name, not by address, so a dataset whose type is another object of the
// same name still matches. A dataset without a type does not match.
bool OfSource(const TXRay& x, const TXRayType& source)
{
  return x.xRType && x.xRType->name == source.name;
}

}  // namespace

TCorrespondences AutoMatch(TXRayType& source, TXRayType& target)
{
  return {MatchNames(source.DigPoints, target.DigPoints),
          MatchNames(source.DigSnakes, target.DigSnakes)};
}

std::unique_ptr<TXRay> ConvertDataset(TXRay& aXRay, TXRayType& source, TXRayType& target,
                                      const TCorrespondences& map)
{
  auto x = std::make_unique<TXRay>();
  // The type has to be in place before the two initialize calls, and the loops below rely on the
  // points and curves then standing in the target's order.
  x->xRType = &target;
  x->InitializeType();
  x->Initialize();
  x->name = aXRay.name;
  x->OV_Sex = aXRay.OV_Sex;
  x->OV_DateOfBirth = aXRay.OV_DateOfBirth;
  x->DateTaken = aXRay.DateTaken;
  x->Magn = aXRay.Magn;
  x->Comments = aXRay.Comments;
  x->OV_ImageFileName = aXRay.OV_ImageFileName;
  x->OV_ImageScaling = aXRay.OV_ImageScaling;
  x->OV_ImagePos = aXRay.OV_ImagePos;
  x->OV_ImageRotation = aXRay.OV_ImageRotation;
  x->lifeSize = aXRay.lifeSize;
  x->theMatrix = aXRay.theMatrix;
  for (size_t i = 0; i < x->Points.size() && i < map.points.size(); ++i) {
    const int j = IndexOfName(source.DigPoints, map.points[i]);
    if (j < 0 || static_cast<size_t>(j) >= aXRay.Points.size()) continue;
    TDigPoint& from = *aXRay.Points[static_cast<size_t>(j)];
    TDigPoint& to = *x->Points[i];
    to.SetXYZ(from.StoredX(), from.StoredY(), from.StoredZ());
    // One invalid stored coordinate makes the whole converted point invalid, although its numbers
    // have been copied.
    if (!(from.StoredValidX() && from.StoredValidY() && from.StoredValidZ())) to.SetValid(false);
  }
  for (size_t i = 0; i < x->Snakes.size() && i < map.curves.size(); ++i) {
    const int j = IndexOfName(source.DigSnakes, map.curves[i]);
    if (j >= 0 && static_cast<size_t>(j) < aXRay.Snakes.size())
      x->Snakes[i]->CopySnake(aXRay.Snakes[static_cast<size_t>(j)].get());
  }
  return x;
}

TConversionCounts ConvertTemplateFile(const std::string& inFile,
                                      const std::vector<int32_t>& records, TXRayType& source,
                                      TXRayType& target, const TCorrespondences& map,
                                      const std::string& outFile, const TRunFeedback& feedback)
{
  TConversionCounts counts;
  std::string out;
  if (IsPatientsXmlFile(inFile)) {
    auto visit = [&](std::unique_ptr<TQXPatient> read, int32_t) {
      feedback.Status("Reading: " + read->GetName());
      TQXPatient written;
      written.SetID(read->GetID());
      written.SetName(read->GetName());
      written.Sex = read->Sex;
      written.DateOfBirth = read->DateOfBirth;
      written.FileName = outFile;
      // Children are taken from the front and appended at the end, which keeps their order while
      // ownership moves from the read patient to the written one.
      while (!read->Children.empty()) {
        std::unique_ptr<TRadChild> child = read->RemoveChildbyRef(read->Children.front().get());
        auto* x = dynamic_cast<TXRay*>(child.get());
        if (x && OfSource(*x, source)) {
          written.InsertChildToChildren(ConvertDataset(*x, source, target, map),
                                        written.ChildCount());
          ++counts.converted;
        } else {
          written.InsertChildToChildren(std::move(child), written.ChildCount());
        }
      }
      written.WriteXMLStream(out, TTextEncoding::UTF8());
      ++counts.read;
      return feedback.KeepGoing();
    };
    // Stopping here leaves no output file, whereas a stop during the visit still saves the
    // patients gathered so far.
    if (!feedback.KeepGoing()) return counts;
    std::string error;
    TQXPatient::VisitXMLFilePatients(inFile, records, visit, error);
    if (TQXPatient::SaveBlockToXMLFileCreate(outFile, out, TTextEncoding::UTF8()) != 0)
      counts.error = "Could not create output file";
    return counts;
  }
  std::vector<std::string> lines;
  ReadCsvDatasetLines(inFile, lines);
  for (int32_t record : records) {
    if (!feedback.KeepGoing()) break;
    // Record numbers count from 1, so record 3 is lines[2]; 0 and negative numbers fall back to
    // the first line.
    const size_t n = record < 2 ? 0 : static_cast<size_t>(record - 1);
    TXRay x;
    if (n >= lines.size() || LoadDatasetFromCsvLine(x, lines[n], inFile, true) != 0) continue;
    ++counts.read;
    if (!OfSource(x, source)) continue;
    feedback.Status("Converting: " + x.name);
    out += CsvDatasetLine(*ConvertDataset(x, source, target, map));
    ++counts.converted;
  }
  const TReturnStruct saved = SaveCsvBlockCreate(outFile, out);
  if (saved.returnType != rtOK) counts.error = saved.title;
  return counts;
}
