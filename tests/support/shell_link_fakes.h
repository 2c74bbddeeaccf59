#pragma once

#include <functional>
#include <string>

#include "app/shell/shell_links.h"

// The shell's links for tests that build the main window without the program's start:
// every call runs the function of its name, which a test may replace; by default settings
// are neither read nor written, nothing is unsaved, no patient opens and there are no
// script pages.
class ShellLinkFakes final : public TSettingsLink, public TDocumentLink, public TScriptLink {
public:
  std::function<void()> onReadIniSettings = [] {};
  std::function<void(bool)> onWriteIniSettings = [](bool) {};
  std::function<bool()> onAskAndSave = [] { return true; };
  std::function<int(const std::string&, const std::string&, const std::string&, bool, bool)>
      onOpenPatientByData = [](auto&&...) { return 0; };
  std::function<int(const std::string&, const std::string&, const std::string&, bool)>
      onNewPatientByCommandExt = [](auto&&...) { return -1; };
  std::function<void(bool)> onCloseAll = [](bool) {};
  std::function<void()> onShowPatientProperties = [] {};
  std::function<bool()> onScriptsDirty = [] { return false; };
  std::function<bool()> onCloseScripts = [] { return true; };
  std::function<int()> onPageCount = [] { return 0; };
  std::function<std::string(int)> onPageCaption = [](int page) { return std::to_string(page + 1); };
  std::function<void(int)> onRunPage = [](int) {};

  void ReadIniSettings() override { onReadIniSettings(); }
  bool WriteIniSettings(bool silent) override
  {
    onWriteIniSettings(silent);
    return true;
  }
  bool AskAndSave() override { return onAskAndSave(); }
  int OpenPatientByData(const std::string& fileName, const std::string& name, const std::string& id,
                        bool loadChildren, bool partial) override
  {
    return onOpenPatientByData(fileName, name, id, loadChildren, partial);
  }
  int NewPatientByCommandExt(const std::string& id, const std::string& name, const std::string& dob,
                             bool female) override
  {
    return onNewPatientByCommandExt(id, name, dob, female);
  }
  void CloseAll(bool forced) override { onCloseAll(forced); }
  void ShowPatientProperties() override { onShowPatientProperties(); }
  bool ScriptsDirty() override { return onScriptsDirty(); }
  bool CloseScripts() override { return onCloseScripts(); }
  int PageCount() override { return onPageCount(); }
  std::string PageCaption(int page) override { return onPageCaption(page); }
  void RunPage(int page) override { onRunPage(page); }
};

// The one set of fakes of a test program, reset to its defaults and installed as all three
// links. A window installs its own script link when it is made (and its document link with
// InstallShellLinks): a test that fakes scripts installs the fakes again after that.
inline ShellLinkFakes& TestShellLinks()
{
  static ShellLinkFakes fakes;
  return fakes;
}

inline void InstallTestShellLinks()
{
  ShellLinkFakes& fakes = TestShellLinks();
  fakes = ShellLinkFakes();
  InstallSettingsLink(&fakes);
  InstallDocumentLink(&fakes);
  InstallScriptLink(&fakes);
}
