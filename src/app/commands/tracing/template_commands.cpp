/*
 * Creates, opens and lists templates, and pastes elements between them. New and open both build a
 * complete template patient outside the slots and only then hand it to PlacePatient, so giving up
 * earlier leaves the open patients as they were. From then on they work through a plain pointer
 * taken before the hand-over. The file extension decides between the XML and the text format, for
 * reading and writing alike.
 */
#include "app/commands/tracing/template_commands.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/commands/patient_open.h"
#include "app/commands/tracing/superimpose_orient.h"
#include "app/commands/tracing/tracing_questions.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/patient_template_file.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "framework/widgets/control_helpers.h"

namespace {

// Twelve years, the age given to the patient of an old template file.
constexpr double OldTemplateAgeDays = 4382.91;

// The extension is compared in lower case, so "jaw.QXRX" counts as XML; every other extension, or
// none, means text. The unsigned char parameter matters because tolower is undefined for negative
// values.
bool IsXmlTemplate(const std::filesystem::path& path)
{
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".qxrx";
}

TXRayType& AddTemplateRecord(TQXPatient& patient)
{
  // The cast down holds because the record is made by NewRecord<TXRayType>.
  return static_cast<TXRayType&>(*patient.AddChild(&NewRecord<TXRayType>));
}

// The background image an old text template names, as an image record of the patient.
// Old files separate folders with backslashes; a name without a folder lies beside the
// template file.
void AddBackgroundImage(TQXPatient& patient, TXRayType& type, const std::string& templateFile)
{
  if (type.OV_ImageFileName.empty()) return;
  std::string image = type.OV_ImageFileName;
  std::replace(image.begin(), image.end(), '\\', '/');
  // For a template "/t/jaw.qxr", "a.bmp" becomes "/t/a.bmp", while "scans\a.bmp" becomes
  // "scans/a.bmp" and is not joined to the template's folder.
  if (image.find('/') == std::string::npos)
    image = (std::filesystem::path(templateFile).parent_path() / image).string();
  // Stored back before the call below, which receives the template and not the path.
  type.OV_ImageFileName = image;
  AddOverlayImageRecord(patient, type);
}

// Reads a template file into a new template patient; null when it cannot be read.
std::unique_ptr<TQXPatient> ReadTemplatePatient(const std::string& path)
{
  auto patient = std::make_unique<TQXPatient>();
  patient->isTemplate = true;
  if (IsXmlTemplate(path)) {
    try {
      if (LoadPatientTemplateXml(*patient, path) != 0) return nullptr;
    } catch (const std::exception&) {
      return nullptr;
    }
  } else {
    // The age is in days: 4382.91 is 12 times 365.2425, so the patient is twelve at the moment of
    // opening, whatever the age of the file.
    patient->DateOfBirth = Now() - OldTemplateAgeDays;
    patient->FileName = path;
    TXRayType& type = AddTemplateRecord(*patient);
    type.FileName = path;
    try {
      // A false result and an exception both end as null, so the caller has one failure to test.
      // The name and background image are taken from the template and therefore have to wait until
      // this read is done.
      if (!type.ReadFromFile(path)) return nullptr;
    } catch (const std::exception&) {
      return nullptr;
    }
    patient->SetName(type.name);
    AddBackgroundImage(*patient, type, path);
    ReadPatientTemplateTextRecords(*patient, path);
  }
  // A file that ends before its template section holds no template: nothing was read.
  const bool hasTemplate = std::any_of(
      patient->Children.begin(), patient->Children.end(),
      [](const auto& child) { return dynamic_cast<const TXRayType*>(child.get()) != nullptr; });
  if (!hasTemplate) return nullptr;
  return patient;
}

}  // namespace

void ActionNewTypeExecute(TOpenPatients& open, TTracingQuestions& ask)
{
  // Checked before the file dialog, so the user is not asked for a name that could not be used.
  const int32_t slot = open.EmptyPlaceAtBelow(0);
  if (slot < 0) return;
  const std::optional<std::string> chosen =
      ask.AskSaveFile("Morvane Template (*.qxrx)|*.qxrx|Morvane 3-4.0 Template (*.qxr)|*.qxr",
                      TemplatesFolderPath(), "qxrx");
  if (!chosen) return;
  const std::filesystem::path path(*chosen);
  if (std::filesystem::exists(path) &&
      !ask.AskYesNo("File already exists and will be erased\r\nAre you sure?", "",
                    TMessageIcon::Warning))
    return;
  const std::string name = path.stem().string();
  auto patient = std::make_unique<TQXPatient>();
  patient->isTemplate = true;
  patient->SetName(name);
  TXRayType& type = AddTemplateRecord(*patient);
  type.name = name;
  patient->FileName = *chosen;
  patient->CurrentRad = &type;
  // Taken while patient still owns the object; PlacePatient receives the owning pointer itself, so
  // later code must use placed.
  TQXPatient* placed = patient.get();
  if (!open.PlacePatient(slot, patient)) return;
  open.SetSelected(placed, &type);
  std::string reason;
  // Starts as a failure, so an exception that skips the assignment is reported just like a
  // non-zero result. The template then stays open and its changed marks are not cleared here.
  int32_t written = -1;
  try {
    written = IsXmlTemplate(path) ? SavePatientTemplateXml(*placed, *chosen)
                                  : SavePatientTemplateText(*placed, *chosen);
  } catch (const std::exception& e) {
    reason = std::string(" ") + e.what();
  }
  if (written != 0) {
    MainServices().PostToConsole("Could not write the template file " + *chosen + "." + reason, 2,
                                 -1);
  } else {
    // The file holds everything there is: closing need not ask.
    placed->SetDirty(false, d_ObjectSaved, "");
    type.SetDirty(false, d_ObjectSaved, "");
  }
  MainServices().UpdateActionsAndMenus();
  MainServices().UpdateIconArea();
  MainServices().DrawDisplay();
}

void ActionOpenTypeExecute(TOpenPatients& open, TTracingQuestions& ask)
{
  if (open.EmptyPlaceAtBelow(0) < 0) return;
  const std::optional<std::string> chosen = ask.AskOpenFile(
      "All Morvane Templates (*.qxrx;*.qxr)|*.qxrx;*.qxr|Morvane Templates (*.qxrx)|*.qxrx|"
      "Morvane 3-4.0 Templates (*.qxr)|*.qxr",
      TemplatesFolderPath(), "qxrx");
  if (!chosen) return;
  // Reading the template and its linked objects can take a while.
  const TWaitCursor wait;
  std::unique_ptr<TQXPatient> patient = ReadTemplatePatient(*chosen);
  if (!patient) return;
  patient->SetDirty(false, d_ObjectLoaded, "");
  for (const auto& child : patient->Children) {
    child->SetLinkDirty(false, d_ObjectLoaded, "");
    if (TRadiograph* tracing = AsTracing(child.get())) {
      tracing->SetDirty(false, d_ObjectLoaded, "");
      // Each tracing overwrites the one before, so the last in record order becomes the patient's
      // current one.
      patient->CurrentRad = tracing;
    }
  }
  // Its linked objects, looked for in the templates folder first, then the images folder.
  LoadLinkedRecordFiles(open, *patient, {TemplatesFolderPath(), ImagePath});
  // Records that name others (a slice's attached records) find them by name, as when a
  // patient is opened.
  for (const auto& child : patient->Children) child->ResolveObjectReferences();
  TQXPatient* placed = patient.get();
  // The slot is looked up again here, after the dialog and the loading, rather than kept from the
  // check at the top.
  if (!open.PlacePatient(open.EmptyPlaceAtBelow(0), patient)) return;
  open.SetSelected(placed, nullptr);
  MainServices().UpdateActionsAndMenus();
  MainServices().UpdateIconArea();
  // Has to follow placing and selecting, because OrientateCurrent works on the current radiograph
  // of the open patients and not on a patient passed to it.
  if (RadiographSettings.autoOrientate) OrientateCurrent(open);
  MainServices().DrawDisplay();
}

std::vector<TXRayType*> TemplatesInUse(const TOpenPatients& open)
{
  std::vector<TXRayType*> types;
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
    const TQXPatient* patient = open.Slot(slot);
    if (!patient) continue;
    for (const auto& child : patient->Children) {
      TXRayType* type = dynamic_cast<TXRayType*>(child.get());
      // A template record counts as itself and a dataset through its xRType. A null xRType is
      // dropped below, and the search keeps the first occurrence: template T with two datasets
      // using it is listed once.
      if (!type)
        if (const auto* dataset = dynamic_cast<const TXRay*>(child.get())) type = dataset->xRType;
      if (type && std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
  }
  return types;
}

void ActionTypeBrowserExecute(TOpenPatients& open, TTracingQuestions& ask)
{
  const std::vector<TXRayType*> types = TemplatesInUse(open);
  if (!types.empty()) ask.ShowTemplateBrowser(types);
}

void OpenTemplateEditor(TOpenPatients& open, TElementType kind, bool startDigitizing)
{
  auto* type = dynamic_cast<TXRayType*>(open.CurrentRadiograph);
  if (!type) return;
  if (startDigitizing) {
    type->Digitizing = true;
    // Digitizing is set before this call, so the template is already in that state when it becomes
    // current.
    open.SetCurrent(type);
  }
  type->OpenDefiningDlg(kind);
}

void ActionTemplatePasteExecute(TOpenPatients& open, TTracingQuestions& ask)
{
  // The template the element was copied from may have been closed since.
  const std::vector<TRadiograph*>& alive = TRadiograph::LiveTracings();
  // The remembered pointer is only compared with the live ones, not followed, as its template may
  // be freed. Both pointers are cleared together because the element is of no use without its
  // template.
  if (std::find(alive.begin(), alive.end(), CopiedElementTemplate) == alive.end()) {
    CopiedElementTemplate = nullptr;
    CopiedElement = nullptr;
  }
  auto* type = dynamic_cast<TXRayType*>(open.CurrentRadiograph);
  if (!type || !CopiedElementTemplate || !CopiedElement) return;
  const std::vector<std::string> unpasted = type->PasteElementFromTemplate(
      CopiedElement, CopiedElementTemplate,
      [&ask](const std::vector<TXRayElement*>& sources, std::vector<TXRayElement*>& targets,
             TXRayType& from,
             TXRayType& to) { return ask.ChoosePasteTargets(sources, targets, from, to); });
  // Drawn before the message box, so the elements that were pasted do not wait for the user to
  // close it.
  MainServices().DrawDisplay();
  if (!unpasted.empty()) {
    std::string names;
    // The separator goes before every name but the first: A and B give "A\r\nB".
    for (const std::string& n : unpasted) names += (names.empty() ? "" : "\r\n") + n;
    ask.ShowMessage("These elements could not be pasted; references to them are left empty.", names,
                    TMessageIcon::Warning);
  }
}
