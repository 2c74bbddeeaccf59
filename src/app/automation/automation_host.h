#pragma once

#include <cstdint>
#include <string>

#include "app/state/action_catalogue.h"

class TOpenPatients;

// What the automation object model needs of the main window. The shell implements it;
// tests implement a recording fake.
class TAutomationHost {
public:
  virtual ~TAutomationHost() = default;

  virtual TOpenPatients& OpenPatients() = 0;

  virtual std::string GetDefaultDataFileName() = 0;
  virtual void SetDefaultDataFileName(const std::string& value) = 0;
  virtual std::string GetDefaultDataFilePath() = 0;
  virtual void SetDefaultDataFilePath(const std::string& value) = 0;
  virtual std::string GetDefaultImagePath() = 0;
  virtual void SetDefaultImagePath(const std::string& value) = 0;

  // Brings every command's enabled and checked state up to date.
  virtual void UpdateActionsAndMenus() = 0;
  // A command's state by its action.
  virtual bool CommandEnabled(ActionId action) = 0;
  virtual bool CommandChecked(ActionId action) = 0;
  // Runs a command as its menu entry would; false (nothing done) when it is disabled
  // or unknown.
  virtual bool RunCommand(ActionId action) = 0;

  virtual void SaveOrCopyPicture() = 0;
  virtual void PrintTracing() = 0;
  virtual void PrintTextAnalysis() = 0;
  virtual void PrintExtendedAnalysis() = 0;

  // Shows the main window first when it never was (the first-show work runs), then
  // sets its visibility.
  virtual void SetMainWindowVisible(bool visible) = 0;
  // 3 while the 3D display page is active, else 2.
  virtual int32_t GetDisplayMode() = 0;
  // Activates the 3D page for 3 and the 2D page for anything else, and handles the page
  // change; only called when the mode differs.
  virtual void SetDisplayMode(int32_t mode) = 0;
  virtual void DrawDisplay() = 0;
  virtual void UpdateIconArea() = 0;

  // Writes the settings file without a message; false when writing failed.
  virtual bool WriteIniSettingsSilently() = 0;
  // Runs the script of the Code Editor's active tab as its Run command does (during a run,
  // that stops it), once the caller has been answered: a script may run for long.
  virtual void RunActiveScript() = 0;
  // An empty patient in the first free slot, selected; its slot, -1 when none is free.
  virtual int32_t NewPatientByCommand(const std::string& id, const std::string& name) = 0;
  // Opens the matching patients of a patient file (empty: the default one); how many.
  virtual int32_t OpenPatientByData(const std::string& fileName, const std::string& name,
                                    const std::string& id, bool loadChildren, bool partial) = 0;
};
