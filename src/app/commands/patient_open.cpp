/*
 * Puts patients into the slots of TOpenPatients, either newly made or read from a patients XML or
 * old datasets file. Creation runs through PlaceNewPatient, which selects the patient at once, so
 * the dataset functions can then work on the current patient. Reading runs through
 * MainOpenPatientArray, which builds each new patient outside the slots, places it only after its
 * rows were read, and then lets AcceptLoadedRecords initialise datasets and load linked files.
 * Loads also depend on shared state: LoadIntoCurrentPatient, IncludeLinkedObjects, the settings
 * and the list of loaded templates, which is purged after a successful load.
 */
#include "app/commands/patient_open.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/commands/exchange/export_sources.h"
#include "app/commands/image_open.h"
#include "app/commands/linked_files.h"
#include "app/commands/patient_browser_rows.h"
#include "app/commands/patient_questions.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/byte_parse.h"
#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "document/patient/patient_file.h"
#include "document/patient/record_types.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/date_text.h"
#include "framework/text/date_time.h"
#include "framework/translation/text_lines.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "math/geometry/rotation_builders.h"

namespace fs = std::filesystem;

// Keeps its value between loads, because MainOpenPatientArray reads it without resetting it. When
// it is set but no patient is current, a new patient is made anyway.
bool LoadIntoCurrentPatient = false;

namespace {

// Icon argument of PostToConsole for the opened-twice warning; the other messages here pass -1.
constexpr int32_t WarningIcon = 164;

void RefreshAfterChange()
{
  MainServices().UpdateIconArea();
  MainServices().UpdateActionsAndMenus();
  MainServices().DrawDisplay();
}

// A new patient in the lowest empty slot, made current; null when no slot is free.
TQXPatient* PlaceNewPatient(TOpenPatients& open, const std::string& theID,
                            const std::string& theName, TDateTime dob, bool sex)
{
  // Looked up before anything is built, so a full set of slots leaves no trace.
  const int32_t slot = open.EmptyPlaceAtBelow(0);
  if (slot < 0) return nullptr;
  auto patient = std::make_unique<TQXPatient>();
  // PlacePatient gets the unique_ptr by reference and the slot becomes the owner, so p is what
  // reaches the patient from here on.
  TQXPatient* p = patient.get();
  if (!open.PlacePatient(slot, patient)) return nullptr;
  open.SetSelected(p, nullptr);
  p->SetID(theID);
  p->SetName(theName);
  p->DateOfBirth = dob;
  p->Sex = sex;
  // Only a first value: CreateNewPatient replaces it with the file chosen in its dialog.
  p->FileName = RadiographSettings.defaultFile;
  RefreshAfterChange();
  return p;
}

// One part of a yyyymmdd text: the number, or today's value when it is no number.
int PartOrToday(const std::string& text, size_t from, size_t length, int today)
{
  int32_t value = 0;
  // The length test comes first because substr throws when it starts beyond the end. With "1980"
  // the year part is 1980, while month and day find too little text and fall back to today's.
  if (text.size() < from + length || !TryStrToInt(text.substr(from, length), value)) return today;
  return value;
}

// Gives a date for whatever text comes in: "1980-05-17" and "19800517" both give 17 May 1980,
// "198005" gives today's day in May 1980, and parts that TryEncodeDate refuses give today as a
// whole.
TDateTime CommandLineDate(const std::string& dob)
{
  TDateTime result = Date();
  if (dob.find('-') != std::string::npos) {
    TDateTime d;
    if (TryStrToDate(dob, d, FileFormatSettings)) result = d;
    return result;
  }
  int year, month, day;
  DecodeDate(result, year, month, day);
  TDateTime d;
  if (TryEncodeDate(PartOrToday(dob, 0, 4, year), PartOrToday(dob, 4, 2, month),
                    PartOrToday(dob, 6, 2, day), d))
    result = d;
  return result;
}

// True when both names lead to one file, even if they are spelled differently.
bool SamePatientFile(const std::string& a, const std::string& b)
{
  // Two patients that have no file yet must not count as coming from the same one.
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  // Compares the files on disk, which sees through links, but reports an error instead of a match
  // when they do not exist. The comparison of normalised paths below covers that case, so
  // "a/../b.xml" still equals "b.xml".
  if (fs::equivalent(a, b, ec)) return true;
  return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
}

// An open patient read from the same file with the same identity as aPat.
const TQXPatient* OpenCopyOf(const TOpenPatients& open, const TQXPatient& aPat)
{
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i) {
    const TQXPatient* other = open.Slot(i);
    if (other && other != &aPat && SamePatientFile(other->FileName, aPat.FileName) &&
        other->GetID() == aPat.GetID() && other->GetName() == aPat.GetName() &&
        other->Sex == aPat.Sex && other->DateOfBirth == aPat.DateOfBirth)
      return other;
  }
  return nullptr;
}

// The passes after a read: datasets initialised (the last becomes current), linked
// objects read from their files, the patient made current.
void AcceptLoadedRecords(TOpenPatients& open, TQXPatient& target)
{
  for (auto& child : target.Children)
    if (auto* xray = dynamic_cast<TXRay*>(child.get())) {
      target.SelectedChild = xray;
      target.CurrentRad = xray;
      xray->Initialize();
    }
  // Has to run before the selection below, since loading a linked volume changes the selected
  // record.
  LoadLinkedRecordFiles(open, target, {ImagePath});
  open.SetSelected(&target, nullptr);
}

// The comparison is case-sensitive in both modes: "mit" finds "Smith" only with partial, and
// "smith" does not find it at all.
bool Matches(const std::string& stored, const std::string& wanted, bool partial)
{
  if (wanted.empty()) return true;
  return partial ? stored.find(wanted) != std::string::npos : stored == wanted;
}

}  // namespace

void LoadLinkedRecordFiles(TOpenPatients& open, TQXPatient& target,
                           const std::vector<std::string>& folders)
{
  for (auto& child : target.Children) {
    // Records that are not external have no file of their own to read.
    if (!child->isExternal) continue;
    const std::string kind = child->XMLTypeName();
    // A volume left unread keeps its file and link; "Reload" reads it when wanted.
    if (kind == "Volume") {
      if (!GeneralSettings.loadLinkedVolumes) continue;
      open.SetSelected(&target, child.get());
    }
    // The first folder that gives a name wins, because later ones are skipped once located is
    // filled.
    std::string located;
    for (const std::string& folder : folders)
      if (located.empty()) located = CheckLinkedFileName(*child, folder);
    // Leaves fileName as it was, so the link survives and a later load can still find the file.
    if (located.empty()) continue;
    // Names differing only in upper and lower case are the same place, so they bring no message.
    if (!SameTextIgnoringCase(located, child->fileName))
      MainServices().PostToConsole(
          "Object not found in original folder and loaded from: " + located, 1, -1);
    // Must be set before reading, because ReloadFromFile is given no name and the record itself
    // has to carry it.
    child->fileName = located;
    if (auto* image = dynamic_cast<TRawImage*>(child.get())) {
      // A linked image never gives the patient data of its DICOM tags; the setting comes
      // back however the load ends.
      struct TKeepSetting {
        // The destructor restores the value at the end of the image branch, also when the reader
        // throws.
        int32_t saved = GeneralSettings.dicomPatientData;
        ~TKeepSetting() { GeneralSettings.dicomPatientData = saved; }
      } keep;
      GeneralSettings.dicomPatientData = 0;
      LoadRawImageFromFile(open.ImageReaders, *image, nullptr);
    } else if (kind == "Mesh" || kind == "PointCloud") {
      // Lives only as long as this branch, so the gauge goes away when the reload ends.
      const TGaugeScope gauge(kind == "Mesh" ? " Loading mesh... " : " Loading point cloud... ", 0);
      child->ReloadFromFile();
    } else {
      child->ReloadFromFile();
    }
    MainServices().DrawDisplay();
  }
}

int32_t NewPatientByCommand(TOpenPatients& open, const std::string& theID,
                            const std::string& theName)
{
  TDateTime dob = Date();
  TDateTime d;
  // Parsed into a separate variable, so today's date in dob stays whatever a failed parse leaves
  // in d.
  if (TryStrToDate(RadiographSettings.defaultDOB, d, DefaultLocaleFormatSettings())) dob = d;
  TQXPatient* p = PlaceNewPatient(open, theID, theName, dob, RadiographSettings.defaultSex);
  return p ? open.PatientPosition(p) : -1;
}

int32_t NewPatientByCommandExt(TOpenPatients& open, const std::string& theID,
                               const std::string& theName, const std::string& dob, bool sex)
{
  TQXPatient* p = PlaceNewPatient(open, theID, theName, CommandLineDate(dob), sex);
  return p ? open.PatientPosition(p) : -1;
}

TQXPatient* CreatePatient(TOpenPatients& open, const std::string& theID, const std::string& theName,
                          const std::string& dob, bool sex)
{
  TDateTime d = Date();
  // The result is not checked: d starts as today and changes only if the parse writes to it.
  TryStrToDate(dob, d, FileFormatSettings);
  return PlaceNewPatient(open, theID, theName, d, sex);
}

int32_t NewXRayBasic(TOpenPatients& open, const std::string& aType, const std::string& aFileName,
                     bool silent)
{
  TQXPatient* patient = open.CurrentPatient;
  if (!patient) return -3;
  // The dataset joins the patient before its template is known, which is why the failure path has
  // to take it out again.
  auto* xray = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
  patient->CurrentRad = xray;
  try {
    // The type comes first, since both initialisations below work on the dataset's template. An
    // exception from any step in this block ends in the catch.
    xray->xRType = GetOrLoadType(aType, aFileName, silent);
    xray->InitializeType();
    xray->Initialize();
    xray->SetDirty(true, d_XRay_XrayNew, "");
  } catch (const std::exception&) {
    // Removes the half-made dataset, so a caller that gets -2 finds no dataset without a template
    // among the children.
    patient->DeleteChildbyRef(xray);
    return -2;
  }
  return 0;
}

TQXPatient* CreateNewPatient(TOpenPatients& open, const TNewPatientFields& fields)
{
  TDateTime dob = Date();
  TryParseDateText(fields.dateOfBirth, dob);
  TQXPatient* p = PlaceNewPatient(open, fields.id, fields.name, dob, fields.female);
  if (!p) return nullptr;
  p->FileName = fields.fileName;
  // Works on the current patient, which PlaceNewPatient has just made p. The result is ignored, so
  // the patient stays even when the template cannot be loaded.
  if (fields.withDataset) NewDatasetFromFields(open, fields);
  // Needed although PlaceNewPatient refreshed already: the file name was set after that, and
  // NewDatasetFromFields refreshes only when it succeeds.
  RefreshAfterChange();
  return p;
}

int32_t NewDatasetFromFields(TOpenPatients& open, const TNewPatientFields& fields)
{
  const int32_t result = NewXRayBasic(open, fields.templateName, fields.templateFile, false);
  if (result < 0) return result;
  // The cast holds because a successful NewXRayBasic has just made its TXRay the CurrentRad.
  auto* xray = static_cast<TXRay*>(open.CurrentPatient->CurrentRad);
  TryParseDateTakenText(fields.dateTaken, xray->DateTaken);
  xray->Comments = fields.comments;
  double magnification = 0;
  if (TryStrToFloat(fields.magnification, magnification, DefaultLocaleFormatSettings()))
    xray->SetMagn(magnification);
  open.SetCurrent(xray);
  RefreshAfterChange();
  return result;
}

// Collects the template pointers in use, then erases the rest. Only patients in slots count, so
// call it when no dataset outside them still needs its template, as MainOpenPatientArray does
// after its loop.
void PurgeTypesList(const TOpenPatients& open)
{
  std::vector<const TXRayType*> used;
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i)
    if (const TQXPatient* p = open.Slot(i))
      for (const auto& child : p->Children)
        if (const auto* xray = dynamic_cast<const TXRay*>(child.get()))
          used.push_back(xray->xRType);
  auto& loaded = LoadedTypes();
  loaded.erase(std::remove_if(loaded.begin(), loaded.end(),
                              [&](const std::unique_ptr<TXRayType>& t) {
                                // Compares addresses, not names, so an unused second copy of a
                                // template with the same name is freed.
                                return std::find(used.begin(), used.end(), t.get()) == used.end();
                              }),
               loaded.end());
}

// Placed so that saving an old datasets line again writes the same numbers.
void AddOverlayImageRecord(TQXPatient& target, const TRadiograph& x)
{
  const TRadChildClass kind = FindPatientRecordType("Image");
  if (x.OV_ImageFileName.empty() || !kind) return;
  TRadChild* image = target.AddChild(kind);
  image->fileName = x.OV_ImageFileName;
  TMatrix4d m = MatrixRotationAboutLine4x4D({0, 0, 0, 1}, {0, 0, 1, 1}, x.OV_ImageRotation, false);
  // Scaling the first two rows makes it act before the rotation, as positions are multiplied from
  // the left and the move sits in elements 12 and 13. With scaling 2 and 3, no rotation and
  // position (10, 20), pixel (1, 1) lands on (12, 23).
  for (size_t row = 0; row < 2; ++row)
    for (size_t col = 0; col < 3; ++col) m[4 * row + col] *= x.OV_ImageScaling[row];
  m[12] = x.OV_ImagePos[0];
  m[13] = x.OV_ImagePos[1];
  image->theMatrix = m;
}

// Reads line index of an old datasets file as a new dataset of target; a new patient
// takes the dataset's identity. 0, or the failed reading step (the dataset is dropped).
static int32_t LoadCsvDataset(TQXPatient& target, const std::string& aFileName, int32_t index,
                              bool newPatient)
{
  auto* xray = dynamic_cast<TXRay*>(target.AddChild(PatientDatasetClass));
  if (!xray) return 1;
  const int32_t status = LoadDatasetFromCsvFile(*xray, aFileName, index, IncludeLinkedObjects);
  if (status != 0) {
    // MainOpenPatientArray shows this text, so it must be set before returning a failure.
    target.LastReadError =
        "Line " + std::to_string(index) + " of the datasets file could not be read.";
    target.DeleteChildbyRef(xray);
    return status;
  }
  // When reading into the current patient, that patient keeps its own name, birth date and sex.
  if (newPatient) {
    target.SetName(xray->name);
    target.DateOfBirth = xray->OV_DateOfBirth;
    target.Sex = xray->OV_Sex;
    // Comes after the identity is filled in, so a patient just read starts out unchanged.
    target.SetDirty(false, d_ObjectLoaded, "");
  }
  AddOverlayImageRecord(target, *xray);
  return 0;
}

int32_t MainOpenPatientArray(TOpenPatients& open, TPatientQuestions* ask,
                             const std::string& aFileName, const std::vector<int32_t>& indexes,
                             bool silent)
{
  if (indexes.empty()) return 0;
  const TWaitCursor wait;
  int32_t loaded = 0, result = 0;
  for (int32_t index : indexes) {
    if (open.NumberOfEmptyPlaces() == 0) break;
    // Owns the new patient until it is placed. A failed read leaves the loop body by continue,
    // which destroys it before it ever takes a slot.
    std::unique_ptr<TQXPatient> created;
    TQXPatient* target = open.CurrentPatient;
    if (!LoadIntoCurrentPatient || !target) {
      created = std::make_unique<TQXPatient>();
      created->FileName = aFileName;
      target = created.get();
    }
    int32_t status = -1;
    if (SameTextIgnoringCase(fs::path(aFileName).extension().string(), ".csv")) {
      status = LoadCsvDataset(*target, aFileName, index, created != nullptr);
    } else {
      status = target->LoadFromXMLFile(aFileName, index);
    }
    if (status != 0) {
      // Kept only if nothing loads at all. Of rows 1, 2 and 3 with row 2 failing on status 11, the
      // call returns 2; if all three fail that way it returns -11.
      result = -status;
      const std::string title = "Error loading dataset. Error number: " + std::to_string(status);
      // 11: the datasets file's coordinates did not fit the template.
      const std::string text =
          status == 11
              ? "Error loading the coordinates.\r\nCheck that the Template corresponds to the file."
              : target->LastReadError;
      // The console gets the error even in a silent load; only the box depends on silent and ask.
      MainServices().PostToConsole(title + " " + target->LastReadError, 2, -1);
      if (!silent && ask) ask->ShowMessage(title, text, true);
      continue;
    }
    if (created) {
      if (const TQXPatient* copy = OpenCopyOf(open, *created)) {
        const std::string text = "Patient \"" + copy->Title() +
                                 "\" is already open. Saving either copy replaces the same "
                                 "patient in the file; the other copy's changes would be lost.";
        MainServices().PostToConsole(text, 1, WarningIcon);
        if (!silent && ask) ask->ShowMessage("Patient opened twice", text, false);
      }
      // A free slot is certain here from the test at the top of the loop. Ownership moves to the
      // slot, and target stays valid for the steps below.
      open.PlacePatient(open.EmptyPlaceAtBelow(0), created);
    }
    ++loaded;
    // Follows the placing because it selects target in open, which a new patient must already
    // belong to.
    AcceptLoadedRecords(open, *target);
  }
  if (loaded > 0) {
    RefreshAfterChange();
    // Runs once after the loop, when the loaded patients sit in their slots and their templates
    // are therefore seen as used.
    PurgeTypesList(open);
    result = loaded;
  }
  return result;
}

std::vector<int32_t> GetRecordsByData(const std::string& aFileName, const std::string& strName,
                                      const std::string& strID, bool flagPartial)
{
  std::vector<int32_t> found;
  if (!IsPatientsXmlFile(aFileName)) {
    // An old datasets file has no ID: its lines match by name alone.
    std::vector<TCsvBrowserRow> lines;
    if (!ListCsvBrowserRows(aFileName, TBrowserFilter{}, lines)) return found;
    // Uses the index stored in each row rather than its position in the list.
    for (const TCsvBrowserRow& line : lines)
      if (Matches(line.name, strName, flagPartial)) found.push_back(line.index);
    return found;
  }
  std::string bytes;
  if (!TryReadWholeFile(aFileName, bytes)) return found;
  std::vector<TPatientRow> rows;
  try {
    if (!ListPatientRows(bytes, rows)) return found;
  } catch (const std::exception&) {
    // A file whose content makes the parser throw gives the same empty result as one that cannot
    // be read.
    return found;
  }
  // Row numbers start at 1, so the first patient in the file is 1; MainOpenPatientArray passes
  // them on to LoadFromXMLFile unchanged.
  for (size_t i = 0; i < rows.size(); ++i)
    if (Matches(rows[i].name, strName, flagPartial) && Matches(rows[i].id, strID, flagPartial))
      found.push_back(static_cast<int32_t>(i + 1));
  return found;
}

int32_t OpenPatientByData(TOpenPatients& open, const std::string& strFileName,
                          const std::string& strName, const std::string& strID, bool flagLoadChild,
                          bool flagPartial)
{
  const std::string file = strFileName.empty() ? RadiographSettings.defaultFile : strFileName;
  const std::vector<int32_t> rows = GetRecordsByData(file, strName, strID, flagPartial);
  if (rows.empty()) return 0;
  // A global that LoadCsvDataset reads too. It keeps this value after the call, and is not touched
  // when nothing matched.
  IncludeLinkedObjects = flagLoadChild;
  // With no ask and silent set, failures and the opened-twice warning go to the console alone.
  return MainOpenPatientArray(open, nullptr, file, rows, true);
}
