#pragma once

#include <string>

// What the shell calls in parts of the program that are built in their own folders.
// Each link is installed by its owner at start: the settings link by the program's start
// (`RunProgram`), the script link by the main window at its creation and the document link
// by the main window when the program asks (`TMainForm::InstallShellLinks`). Calling an
// uninstalled link throws ELinkNotInstalled.

// The settings file: read while the main window is created, written when it closes
// and at the first show when the file does not exist yet. A write answers false when the
// file could not be written (reported unless silent).
class TSettingsLink {
public:
  virtual ~TSettingsLink() = default;
  virtual void ReadIniSettings() = 0;
  virtual bool WriteIniSettings(bool silent) = 0;
};

// The open patients.
class TDocumentLink {
public:
  virtual ~TDocumentLink() = default;
  // Asks about every patient with unsaved changes and saves those the user wants saved;
  // false when the user cancelled.
  virtual bool AskAndSave() = 0;
  // Patient commands of the command line: opens patients matching the data and answers
  // how many were opened; creates a patient in the first free slot and answers its slot
  // or -1; closes all patients (forced: a Cancel in a save prompt closes the patient all
  // the same); opens the properties of the current patient.
  virtual int OpenPatientByData(const std::string& fileName, const std::string& name,
                                const std::string& id, bool loadChildren, bool partial) = 0;
  virtual int NewPatientByCommandExt(const std::string& id, const std::string& name,
                                     const std::string& dob, bool female) = 0;
  virtual void CloseAll(bool forced) = 0;
  virtual void ShowPatientProperties() = 0;
};

// The code editor: whether a script has unsaved changes, and the editor's own close query
// asking about them (false: the user cancelled); the number of its script pages, the
// caption of a page's tab (the script's file name) and running the script of a page (that
// page becomes its active page).
class TScriptLink {
public:
  virtual ~TScriptLink() = default;
  virtual bool ScriptsDirty() = 0;
  virtual bool CloseScripts() = 0;
  virtual int PageCount() = 0;
  virtual std::string PageCaption(int page) = 0;
  virtual void RunPage(int page) = 0;
};

// The installed links; each throws ELinkNotInstalled when none is installed.
TSettingsLink& SettingsLink();
TDocumentLink& DocumentLink();
TScriptLink& ScriptLink();

// Installs a link (null removes it); the installer keeps it alive while it is installed.
void InstallSettingsLink(TSettingsLink* link);
void InstallDocumentLink(TDocumentLink* link);
void InstallScriptLink(TScriptLink* link);
// The installed link or null, for the wiring checks.
TDocumentLink* InstalledDocumentLink();
TScriptLink* InstalledScriptLink();
