/*
 * Turns shape coordinates into datasets of an X-ray template, wraps them in patients and writes a
 * specimen table to disk in that form. Each specimen's scores are converted to coordinates, placed
 * on the template's points and serialized into one text block, which is then saved in a single
 * call as XML or CSV. Failures while saving, thrown or returned, come back as a two-part message
 * for the user.
 */
#include "stats/shape/shape_datasets.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "document/measure/shape_model.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"
#include "framework/xml/text_encoding.h"
#include "stats/shape/synthetic_specimens.h"

namespace {

const char* const kWriteReasons =
    "Possible reasons for this error:\n- File was not found\n- File already exists but is read-only\n"
    "- You do not have access permission to this file\n- Another programme is using the file\n"
    "- File name is invalid";
const char* const kCreateReasons =
    "Possible reasons for this error:\n- File already exists but is read-only\n"
    "- You do not have access permission to this file\n- Another programme is using the file\n"
    "- File name is invalid";

}  // namespace

std::unique_ptr<TXRay> ShapeDataset(TXRayType& aType, const TXRPCA& pca, const TShapeDatasetSpec& spec,
                                    TDateTime now)
{
  auto x = std::make_unique<TXRay>();
  x->xRType = &aType;
  // The type must be set first and the points must exist before coordinates are placed in them
  // below.
  x->InitializeType();
  x->name = spec.name;
  x->Comments = spec.comments;
  x->DateTaken = now;
  x->lifeSize = aType.lifeSize;
  const size_t d = static_cast<size_t>(pca.Dimensions());
  // The second condition ends the loop at the first point whose coordinates are not all present:
  // with d = 3 and 8 values, only points 0 and 1 are placed.
  for (size_t p = 0; p < pca.points.size() && (p + 1) * d <= spec.coords.size(); ++p) {
    const auto& dig = aType.DigPoints;
    // The same object is looked for first, and a name match is only the fallback. The position
    // found in DigPoints also selects the dataset's point, so Points must run parallel to
    // DigPoints.
    auto found = std::find_if(dig.begin(), dig.end(),
                              [&](const auto& e) { return e.get() == pca.points[p]; });
    // A model of another copy of the template names its points.
    if (found == dig.end() && pca.points[p])
      found = std::find_if(dig.begin(), dig.end(),
                           [&](const auto& e) { return e->name == pca.points[p]->name; });
    // A model point unknown to this template is skipped, and the remaining points are still
    // placed.
    if (found == dig.end()) continue;
    TDigPoint& point = *x->Points[static_cast<size_t>(found - dig.begin())];
    point.SetXYZ(spec.coords[p * d], spec.coords[p * d + 1], d == 3 ? spec.coords[p * d + 2] : 0.0);
    point.MakeClean();
  }
  // Markers and bounds are made once the shape's points are placed.
  x->Initialize();
  x->TransferTo();
  x->Dirty = true;
  return x;
}

TXRayType& TemplateForNewDatasets(TXRayType& aType)
{
  // Compared by address, not by name: another copy of a loaded template does not count as loaded
  // and is exchanged for the one found or loaded by its name and file name.
  for (const auto& loaded : LoadedTypes())
    if (loaded.get() == &aType) return aType;
  return *GetOrLoadType(aType.name, aType.FileName, true);
}

// All datasets share the time now, which also fills the patient's date of birth.
std::unique_ptr<TQXPatient> ShapePatient(TXRayType& aType, const TXRPCA& pca, const std::string& name,
                                         const std::vector<TShapeDatasetSpec>& datasets, TDateTime now)
{
  auto patient = std::make_unique<TQXPatient>();
  patient->DateOfBirth = now;
  patient->SetName(name);
  for (const TShapeDatasetSpec& spec : datasets)
    patient->InsertChildToChildren(ShapeDataset(aType, pca, spec, now), 0);
  return patient;
}

TWriteProblem WriteSpecimenDatasets(const std::string& fileName, const TSpecimenTable& table,
                                    const TXRPCA& pca, TXRayType& aType, TDateTime now)
{
  if (table.Count() == 0) return {"No data are loaded", ""};
  std::string extension = std::filesystem::path(fileName).extension().string();
  // Lower-casing lets ".XML" select XML as well; every other extension, or none, gives CSV.
  std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
  const bool xml = extension == ".xml";
  const TTextEncoding& encoding = TTextEncoding::UTF8();
  std::string block;
  for (size_t i = 0; i < table.Count(); ++i) {
    // An unnamed specimen is called by its number, counted from 1.
    const std::string name = i < table.NamesData.size() && !table.NamesData[i].empty()
                                 ? table.NamesData[i]
                                 : SpecimenNumber(i + 1, table.Count());
    // Each specimen becomes a patient of its own with exactly one dataset of the same name, which
    // is why the CSV branch can take Children[0] directly.
    auto patient = ShapePatient(aType, pca, name,
                                {{SpecimenCoordinates(pca, table.PCScoresData[i]), name, ""}}, now);
    if (xml) patient->WriteXMLStream(block, encoding);
    else block += CsvDatasetLine(static_cast<TXRay&>(*patient->Children[0]));
  }
  // The CSV writer ends the block with the last line's break itself.
  if (!xml && block.ends_with("\r\n")) block.resize(block.size() - 2);
  bool written = false;
  std::string why;  // what the writer said, above the possible reasons
  try {
    if (xml) {
      // The two writers report differently: 0 means success here, while the CSV writer returns a
      // structure whose subtitle may explain the failure.
      written = TQXPatient::SaveBlockToXMLFileCreate(fileName, block, encoding) == 0;
    } else {
      const TReturnStruct r = SaveCsvBlockCreate(fileName, block);
      written = r.returnType == rtOK;
      if (!written && !r.subtitle.empty()) why = r.subtitle + "\n\n";
    }
  } catch (const std::exception& e) {
    // An exception ends up as an ordinary failure, its text placed above the list of possible
    // reasons.
    written = false;
    why = std::string(e.what()) + "\n\n";
  }
  if (written) return {};
  // A file whose folder is missing could not even be created.
  const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
  // With an error_code the folder check does not throw on a file system error; it answers false,
  // and the folder counts as missing.
  std::error_code error;
  // A bare file name has an empty parent path, which is not taken for a missing folder, so it gets
  // the message about writing.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    return {Format("Could not create file %s", {fileName}), why + kCreateReasons};
  return {Format("Could not write to file %s", {fileName}), why + kWriteReasons};
}
