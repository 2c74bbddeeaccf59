#pragma once

#include <functional>
#include <string>

// What the shell calls in parts of the program that are built in their own folders.
// Each link is installed by its owner at start; until then it does the harmless
// default given with it.

// The settings file: read while the main window is created, written when it closes
// and at the first show when the file does not exist yet. Default: nothing.
struct TSettingsLink {
  std::function<void()> ReadIniSettings;
  std::function<void(bool silent)> WriteIniSettings;
};
TSettingsLink& SettingsLink();

// The open patients. AskAndSave asks about every patient with unsaved changes and
// saves those the user wants saved; false when the user cancelled. Default: nothing
// unsaved.
struct TDocumentLink {
  std::function<bool()> AskAndSave;
  // Patient commands of the command line: opens patients matching the data and
  // answers how many were opened; creates a patient in the first free slot and
  // answers its slot or -1; closes all patients (forced: a Cancel in a save prompt
  // closes the patient all the same); opens the properties of the current patient.
  std::function<int(const std::string& fileName, const std::string& name, const std::string& id,
                    bool loadChildren, bool partial)>
      OpenPatientByData;
  std::function<int(const std::string& id, const std::string& name, const std::string& dob,
                    bool female)>
      NewPatientByCommandExt;
  std::function<void(bool forced)> CloseAll;
  std::function<void()> ShowPatientProperties;
};
TDocumentLink& DocumentLink();

// The code editor: the number of its script pages, and running the script of a page
// (that page becomes its active page); whether a script has unsaved changes, and the
// editor's own close query asking about them (false: the user cancelled). Default: no
// pages, nothing unsaved.
struct TScriptLink {
  std::function<bool()> ScriptsDirty;
  std::function<bool()> CloseScripts;
  std::function<int()> PageCount;
  // The caption of a page's tab (the script's file name).
  std::function<std::string(int page)> PageCaption;
  std::function<void(int page)> RunPage;
};
TScriptLink& ScriptLink();

// Restores every link to its default.
void ResetShellLinks();
