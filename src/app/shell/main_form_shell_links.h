#pragma once

#include "app/shell/shell_links.h"

class TMainForm;

// The main window's answers to the shell's document and script links, installed by
// `TMainForm::InstallShellLinks`.
class TMainFormShellLinks final : public TDocumentLink, public TScriptLink {
public:
  explicit TMainFormShellLinks(TMainForm& form) : form_(form) {}
  // Removes itself from the links it is installed in.
  ~TMainFormShellLinks() override;

  bool AskAndSave() override;
  int OpenPatientByData(const std::string& fileName, const std::string& name, const std::string& id,
                        bool loadChildren, bool partial) override;
  int NewPatientByCommandExt(const std::string& id, const std::string& name, const std::string& dob,
                             bool female) override;
  void CloseAll(bool forced) override;
  void ShowPatientProperties() override;

  // The program has no code editor yet: no script pages and nothing unsaved.
  bool ScriptsDirty() override { return false; }
  bool CloseScripts() override { return true; }
  int PageCount() override { return 0; }
  std::string PageCaption(int page) override { return std::to_string(page + 1); }
  void RunPage(int) override {}

private:
  TMainForm& form_;
};
