/*
 * Implements the host interface in memory, so that the automation model can be tested without a
 * main window. Open patients live in a real patient list, settings are plain fields, and most
 * actions only add a word to a log that tests compare. Commands go by their names: a command runs
 * only if its name is in the enabled set, which starts empty.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/automation/automation_host.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"

// A main window standing in for the real one: commands are enabled by name and logged
// when run; "ActionClose" closes the current patient for real. Commands whose effect a
// test needs otherwise are tested on the program's own main window.
class TFakeAutomationHost : public TAutomationHost {
public:
  TOpenPatients& OpenPatients() override { return patients; }

  std::string GetDefaultDataFileName() override { return dataFile; }
  void SetDefaultDataFileName(const std::string& value) override { dataFile = value; }
  std::string GetDefaultDataFilePath() override { return dataPath; }
  void SetDefaultDataFilePath(const std::string& value) override { dataPath = value; }
  std::string GetDefaultImagePath() override { return imagePath; }
  void SetDefaultImagePath(const std::string& value) override { imagePath = value; }

  void UpdateActionsAndMenus() override { log.push_back("update"); }
  bool CommandEnabled(ActionId id) override { return enabled.count(Name(id)) > 0; }
  // Looking up a name that was never set adds it with the value false, so such a command reads as
  // not checked.
  bool CommandChecked(ActionId id) override { return checked[Name(id)]; }
  bool RunCommand(ActionId id) override
  {
    // Refused before anything is logged, so a disabled command leaves no trace in the log.
    if (!CommandEnabled(id)) return false;
    const std::string action = Name(id);
    log.push_back(action);
    if (action == "ActionAnalysisToggle") checked[action] = !checked[action];
    if (action == "ActionClose" && patients.CurrentPatient) {
      // The mark is read before the patient is removed, because the pointer must not be used
      // afterwards. One entry is added for each patient closed this way.
      closedDirty.push_back(patients.CurrentPatient->Dirty);
      patients.RemovePatient(patients.CurrentPatient);
    }
    return true;
  }

  void SaveOrCopyPicture() override { log.push_back("picture"); }
  void PrintTracing() override { log.push_back("tracing"); }
  void PrintTextAnalysis() override { log.push_back("text"); }
  void PrintExtendedAnalysis() override { log.push_back("extended"); }

  void SetMainWindowVisible(bool visible) override
  {
    // A first call with false therefore logs "first show" and then "hide"; later calls log one
    // word.
    if (!shown) log.push_back("first show");
    shown = true;
    log.push_back(visible ? "show" : "hide");
  }
  int32_t GetDisplayMode() override { return displayMode; }
  void SetDisplayMode(int32_t mode) override
  {
    // Any number is stored as given, so the model has to settle on a valid mode before calling.
    displayMode = mode;
    log.push_back("page " + std::to_string(mode));
  }
  void DrawDisplay() override { log.push_back("draw"); }
  void UpdateIconArea() override { log.push_back("tree"); }

  bool WriteIniSettingsSilently() override { return settingsWritable; }
  void RunActiveScript() override { log.push_back("run script"); }
  // Answers the slot used, or -1 when no place is empty. The new patient becomes current, which
  // tests rely on when they create several in a row.
  int32_t NewPatientByCommand(const std::string& id, const std::string& name) override
  {
    const int32_t slot = patients.EmptyPlaceAtBelow(0);
    if (slot < 0) return -1;
    auto patient = std::make_unique<TQXPatient>();
    patient->SetID(id);
    patient->SetName(name);
    // The plain pointer is taken first, because the list takes over the patient and the unique_ptr
    // may be empty afterwards.
    TQXPatient* raw = patient.get();
    patients.PlacePatient(slot, patient);
    patients.SetSelected(raw, nullptr);
    return slot;
  }
  // Only the file name is logged; no patient is created, and the answer is 0 whatever the list
  // holds.
  int32_t OpenPatientByData(const std::string& fileName, const std::string&, const std::string&,
                            bool, bool) override
  {
    log.push_back("open " + fileName);
    return 0;
  }

  // Turns an id into the text used as key in the enabled set, the checked map and the log.
  static std::string Name(ActionId id) { return std::string(ActionEntry(id).name); }

  TOpenPatients patients;
  std::set<std::string> enabled;
  std::map<std::string, bool> checked;
  std::vector<std::string> log;
  std::vector<bool> closedDirty;
  std::string dataFile, dataPath, imagePath;
  int32_t displayMode = 2;
  bool shown = false;
  bool settingsWritable = true;
};
