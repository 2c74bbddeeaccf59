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

  // The Code Editor window's pages.
  bool ScriptsDirty() override;
  bool CloseScripts() override;
  int PageCount() override;
  std::string PageCaption(int page) override;
  void RunPage(int page) override;

private:
  TMainForm& form_;
};
