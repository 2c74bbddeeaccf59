#include "app/commands/patient_save.h"

#include <algorithm>
#include <filesystem>

#include "app/commands/patient_questions.h"
#include "app/state/open_patients.h"
#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/patient_template_file.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/exception_class.h"
#include "framework/program/services.h"
#include "framework/translation/text_lines.h"

namespace fs = std::filesystem;

namespace {

const char* const BackupFileName = "Patient.xml";

std::string Quoted(const std::string& s)
{
  return "\"" + s + "\"";
}

class TSaveReport {
public:
  TSaveReport(TPatientQuestions& ask, bool consoleOnlyErrors)
      : ask(ask), consoleOnlyErrors(consoleOnlyErrors)
  {}
  void Console(const std::string& text, uint8_t priority)
  {
    MainServices().PostToConsole(text, priority, -1);
  }
  // The console's error line and, unless only the console is wanted, its box: with the
  // error icon where writing raised, without one where the save was refused (a file of
  // the wrong kind, no dataset) or the datasets writer gave its own reason.
  void Error(const std::string& console, const std::string& title, const std::string& text,
             bool errorIcon = true)
  {
    Console(console, 2);
    if (!consoleOnlyErrors) ask.ShowMessage(title, text, errorIcon);
  }

  TPatientQuestions& ask;
  bool consoleOnlyErrors;
};

// The linked objects written under new names before the patients file is replaced; kept
// so that the save can be finished (old files removed) or undone (new files removed,
// links restored).
class TStagedObjects {
public:
  void Write(TQXPatient& pat, TSaveReport& report);
  void Commit(TQXPatient& pat, TSaveReport& report);
  void Rollback();

private:
  struct TWritten {
    TRadChild* record;
    std::string oldFileName;
  };
  std::string folder;
  std::vector<fs::path> olderFiles;
  std::vector<TWritten> written;
};

void TStagedObjects::Write(TQXPatient& pat, TSaveReport& report)
{
  folder = pat.GetObjectFolderName();
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    if (!report.ask.ConfirmReplaceObjectFiles(folder)) {
      report.Console("Saving of objects cancelled.", 0);
      folder.clear();
      return;
    }
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.is_regular_file(ec)) olderFiles.push_back(entry.path());
  } else if (!fs::create_directory(folder, ec)) {
    report.Error("Patient's objects could not be saved. Could not create folder: " + folder + ".",
                 "Patient's objects could not be saved",
                 "Could not create folder: " + folder + ".");
    folder.clear();
    return;
  }
  int32_t n = 0;
  for (auto& child : pat.Children) {
    if (!child->isExternal) continue;
    ++n;
    // A record without data (its file was not found or not read) keeps its file.
    if (!child->HasValidData()) continue;
    const std::string oldFileName = child->fileName;
    const std::string newName = (fs::path(folder) / TQXPatient::GetObjectFileName(n)).string();
    child->fileName = newName;
    try {
      child->SaveDefault(newName);
      // A kind that cannot write its data leaves no file: it keeps its old one.
      std::error_code exists;
      if (!fs::is_regular_file(child->fileName, exists))
        throw std::runtime_error("No file was written for the object.");
      written.push_back({child.get(), oldFileName});
    } catch (const std::exception& e) {
      std::error_code removeError;
      if (child->fileName != oldFileName) fs::remove(child->fileName, removeError);
      child->fileName = oldFileName;
      report.Error("Could not save object: " + child->name, "Could not save object: " + child->name,
                   e.what());
    }
  }
}

void TStagedObjects::Commit(TQXPatient& pat, TSaveReport& report)
{
  for (const TWritten& w : written) w.record->SetDirty(false, d_ObjectSaved, "");
  // Older files stay while anything the patient holds still names them: records not
  // saved again and linked objects kept unread.
  const auto stillNamed = [&](const fs::path& file) {
    const std::string name = file.filename().string();
    if (name == BackupFileName) return true;
    for (const auto& child : pat.Children)
      if (fs::path(child->fileName).filename() == file.filename()) return true;
    for (const auto& skipped : pat.SkippedLinkedObjects)
      if (skipped.xml.find(name) != std::string::npos) return true;
    return false;
  };
  bool left = false;
  for (const fs::path& file : olderFiles) {
    std::error_code ec;
    if (!stillNamed(file) && !fs::remove(file, ec) && ec) left = true;
  }
  if (left)
    report.Error(
        "Some patient's objects may not have been saved. Could not delete older files "
        "in folder " +
            folder + ".",
        "Could not empty folder for saving patient's objects",
        "Could not delete older files in folder " + folder +
            ".\r\n\r\nYou may not have access permission to this folder, or some "
            "files may be locked by another programme.\r\nSome object files may not "
            "be updated.");
}

void TStagedObjects::Rollback()
{
  for (const TWritten& w : written) {
    std::error_code ec;
    fs::remove(w.record->fileName, ec);
    w.record->fileName = w.oldFileName;
  }
  written.clear();
}

std::string SaveFileExtension(const std::string& fileName)
{
  std::string ext = fs::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// The new content of the patients file around the patient's block: the file's bytes
// (with the block's place), or a new file's head and tail. False when the file cannot be
// read or holds no place for the patient; cancelled is set when the user kept the
// patient already in the file.
struct TPatientPlace {
  std::string bytes;
  const TTextEncoding* encoding = nullptr;
  int64_t start = 0, end = 0;
};

bool LocatePatient(TQXPatient& pat, bool checkExisting, TSaveReport& report, TPatientPlace& place,
                   bool& cancelled)
{
  cancelled = false;
  const std::string& file = pat.FileName;
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    place.encoding = &TTextEncoding::UTF8();
    TQXPatient::WriteXMLFileHead(place.bytes, *place.encoding);
    place.start = place.end = static_cast<int64_t>(place.bytes.size());
    TQXPatient::WriteXMLFileTail(place.bytes, *place.encoding);
    return true;
  }
  if (!TryReadWholeFile(file, place.bytes)) {
    report.Error("Saving failed.", "Could not save",
                 "Could not get access to write to file " + Quoted(file) +
                     ".\r\nFile may be in use by another programme.");
    return false;
  }
  int32_t index = 0;
  int64_t patientsPos = -1;
  std::string error;
  if (!pat.IndexPositionInXMLFile(place.bytes, place.encoding, index, patientsPos, place.start,
                                  place.end, checkExisting, error)) {
    report.Error("Saving failed.", "Could not save",
                 "Could not locate position to save patient " + Quoted(pat.Title()) + " in file " +
                     Quoted(file) + ". " + error);
    return false;
  }
  if (index > 0) {
    if (!report.ask.ConfirmOverwritePatient(pat.Title())) {
      report.Console("Saving cancelled.", 0);
      cancelled = true;
      return false;
    }
  } else {
    place.start = place.end = patientsPos;
  }
  return true;
}

// Why the patients file could not be written: a new file that could not be made, an
// existing one that could not be opened for writing, or the writer's own reason.
std::string PatientsFileWriteError(const EFileReplace& e, const std::string& file, bool isNew)
{
  if (e.stage != EFileReplace::TempCreate) return e.what();
  if (isNew) return "Could not create file " + Quoted(file) + ".";
  return "Could not get access to write to file " + Quoted(file) +
         ".\r\nFile may be in use by another programme.";
}

bool SaveToPatientsFile(TQXPatient& pat, bool saveObjects, bool checkExisting, bool saveBackupXML,
                        TSaveReport& report)
{
  TPatientPlace place;
  bool cancelled = false;
  std::error_code ec;
  const bool isNew = !fs::exists(pat.FileName, ec);
  if (!LocatePatient(pat, checkExisting, report, place, cancelled)) return false;
  TStagedObjects objects;
  if (saveObjects) objects.Write(pat, report);
  try {
    pat.SaveToXMLFileReplace(pat.FileName, place.bytes, *place.encoding, place.start, place.end);
  } catch (const EFileReplace& e) {
    objects.Rollback();
    report.Error("Saving failed.", "Could not save",
                 PatientsFileWriteError(e, pat.FileName, isNew));
    return false;
  } catch (const std::exception& e) {
    objects.Rollback();
    report.Error("Saving failed.", "Could not save", MessageWithExceptionClass(e));
    return false;
  }
  objects.Commit(pat, report);
  if (saveBackupXML && saveObjects) {
    const std::string backup = (fs::path(pat.GetObjectFolderName()) / BackupFileName).string();
    if (!fs::is_directory(fs::path(backup).parent_path(), ec) ||
        pat.SaveToXMLEmptyFile(backup) != EC_NoError)
      report.Console("Could not save patient in backup file: " + backup + ".", 2);
  }
  report.Console("Patient saved.", 0);
  return true;
}

// The current dataset as its line of an old datasets file: replaced after the user
// confirms when its head is already there, appended otherwise. Linked objects are not
// saved with such a file.
bool SaveToDatasetsFile(TQXPatient& pat, bool checkExisting, TSaveReport& report)
{
  auto* dataset = dynamic_cast<TXRay*>(pat.CurrentRad);
  if (!dataset || dataset->parent != &pat) {
    report.Error("Saving failed.", "No Dataset to save in CSV file.", "", false);
    return false;
  }
  const int32_t line = checkExisting ? DatasetPositionInCsvFile(*dataset, pat.FileName) : -1;
  TReturnStruct result;
  if (line < 0) {
    result = SaveDatasetToCsvFileAppend(*dataset, pat.FileName);
  } else if (report.ask.ConfirmOverwritePatient(pat.Title())) {
    result = SaveDatasetToCsvFileReplace(*dataset, pat.FileName);
  } else {
    report.Console("Saving cancelled.", 0);
    return false;
  }
  if (result.returnType == rtOK) return true;
  report.Error(result.title, result.title, result.subtitle, false);
  return false;
}

// A copy of the file under the first free name with the extension ".~1" to ".~101"; false
// when none could be made. The file itself stays until the new one replaces it whole.
bool BackUpTemplateFile(const std::string& file)
{
  std::error_code ec;
  for (int n = 1; n <= 101; ++n) {
    const fs::path backup = fs::path(file).replace_extension(".~" + std::to_string(n));
    if (fs::exists(backup, ec)) continue;
    if (fs::copy_file(file, backup, fs::copy_options::none, ec)) return true;
  }
  return false;
}

// After a template was saved: datasets of other open patients that use a template of its
// name are told about, else the loaded copy nobody uses is dropped to be read again.
void ForgetSavedTemplate(const TQXPatient& pat, const TOpenPatients& open, TSaveReport& report)
{
  const auto* edited = dynamic_cast<const TXRay*>(pat.CurrentRad);
  if (!edited || !edited->xRType) return;
  const std::string name = edited->xRType->name;
  std::vector<const TXRayType*> used;
  bool usedElsewhere = false;
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i)
    if (const TQXPatient* p = open.Slot(i))
      for (const auto& child : p->Children)
        if (const auto* x = dynamic_cast<const TXRay*>(child.get()); x && x->xRType) {
          used.push_back(x->xRType);
          if (p != &pat && x->xRType->name == name) usedElsewhere = true;
        }
  if (usedElsewhere) {
    // A note to take in: the box's one button reads "OK".
    report.ask.AskChoice(
        "Some loaded datasets use this Template.\r\nYou will need to reload "
        "them to use the updated Template.",
        "", {"OK"});
    return;
  }
  auto& loaded = LoadedTypes();
  const auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& t) {
    return t->name == name && std::find(used.begin(), used.end(), t.get()) == used.end();
  });
  if (it != loaded.end()) loaded.erase(it);
}

// A template patient in its XML or text template file; the file is written whole or not
// at all.
bool SaveToTemplateFile(TQXPatient& pat, std::string ext, bool saveObjects, TSaveReport& report,
                        const TOpenPatients* open)
{
  if (ext != ".qxrx" && ext != ".qxr") {
    report.ask.ShowMessage("Error saving Template. File must have the .QXRX or .QXR extension", "",
                           false);
    return false;
  }
  if (ext == ".qxr") {
    const int choice = report.ask.AskChoice(
        "The QXR file format is deprecated. Some properties cannot be saved.\r\nPlease consider "
        "saving in the QXRX format.",
        "Do you want to switch to QXRX?",
        {"Yes, switch to QXRX", "No, save as QXR", "Cancel save"});
    if (choice == 0) {
      pat.FileName = fs::path(pat.FileName).replace_extension(".qxrx").string();
      ext = ".qxrx";
    } else if (choice != 1) {
      return false;
    }
  }
  std::error_code ec;
  if (fs::exists(pat.FileName, ec)) {
    const int choice =
        report.ask.AskChoice("Saving \"" + pat.GetName() + "\" in:\r\n" + pat.FileName +
                                 "\r\n\r\nFile exists and will be overwritten. Backup file?",
                             "", {"Yes", "No", "Cancel"});
    if (choice != 0 && choice != 1) return false;
    if (choice == 0 && !BackUpTemplateFile(pat.FileName)) {
      report.ask.ShowMessage(
          "Could not create back-up file.\r\nSave operation aborted. The file was not saved.", "",
          false);
      return false;
    }
  }
  // The objects first, so that the template file names their new files.
  TStagedObjects objects;
  if (saveObjects) objects.Write(pat, report);
  std::string error = "The template could not be written.";
  int32_t result = -1;
  try {
    result = ext == ".qxrx" ? SavePatientTemplateXml(pat, pat.FileName)
                            : SavePatientTemplateText(pat, pat.FileName);
  } catch (const std::exception& e) {
    error = MessageWithExceptionClass(e);
  }
  if (result == 0) {
    objects.Commit(pat, report);
  } else {
    objects.Rollback();
    report.Error("Saving failed.", "Could not save", error);
  }
  if (open) ForgetSavedTemplate(pat, *open, report);
  return result == 0;
}

}  // namespace

bool SavePatientComplete(TPatientQuestions& ask, TQXPatient* aPat, bool saveObjects,
                         bool checkExisting, bool consoleOnlyErrors, bool saveBackupXML,
                         const TOpenPatients* open)
{
  if (!aPat) return false;
  TSaveReport report(ask, consoleOnlyErrors);
  const std::string ext = SaveFileExtension(aPat->FileName);
  if (aPat->isTemplate) return SaveToTemplateFile(*aPat, ext, saveObjects, report, open);
  if (ext == ".csv") {
    if (saveObjects && !ask.ConfirmSaveWithoutObjects()) {
      report.Console("Saving cancelled.", 0);
      return false;
    }
    return SaveToDatasetsFile(*aPat, checkExisting, report);
  }
  if (ext != ".xml") {
    const std::string text = "Error saving Patient. File must have the .XML or .CSV extension";
    report.Error(text, text, "", false);
    return false;
  }
  return SaveToPatientsFile(*aPat, saveObjects, checkExisting, saveBackupXML, report);
}

void ActionSaveExecute(TOpenPatients& open, TPatientQuestions& ask, bool saveInto)
{
  TQXPatient* patient = open.CurrentPatient;
  if (!patient) return;
  if (!patient->FileName.empty() && !saveInto)
    SavePatientComplete(ask, patient, true, true, false, true, &open);
  else
    ask.AskToSave(*patient, nullptr, sdmPackOrSeparate, scmSave);
  MainServices().UpdateIconArea();
  MainServices().UpdateActionsAndMenus();
}
