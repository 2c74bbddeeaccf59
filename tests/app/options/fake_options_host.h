#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/options/option_controls.h"
#include "app/options/options_host.h"
#include "document/tracing/xray.h"
#include "framework/widgets/control_helpers.h"

// The options windows' host for tests: every call runs the function of its name, which a
// test may replace. By default the settings file is neither written (-1) nor read, the
// life-size switch only stores the setting, there are no print option dialogs, no dataset
// and no cursor file loads, every standard dialog is cancelled; everything else does
// nothing.
class FakeOptionsHost final : public TOptionsHost {
public:
  std::function<int(bool)> onWriteSettings = [](bool) { return -1; };
  std::function<void()> onReadSettings = [] {};
  std::function<void()> onRestartApplication = [] {};
  std::function<void(bool)> onSetAutoLifeSize = [](bool flag) { ShowLifeSize = flag; };
  std::function<void(bool)> onShowGridChecked = [](bool) {};
  std::function<void()> onUpdatePrinterData = [] {};
  std::function<void()> onRebuild3DFont = [] {};
  std::function<void()> onUpdateScriptEditor = [] {};
  std::function<void()> onUpdateBitmapsForDevColors = [] {};
  std::function<void()> onChildrenNotifyAmbientOcclusion = [] {};
  std::function<bool(const std::string&)> onSetDigitizeCursor = [](const std::string&) {
    return false;
  };

  int WriteSettings(bool silent) override { return onWriteSettings(silent); }
  void ReadSettings() override { onReadSettings(); }
  void RestartApplication() override { onRestartApplication(); }
  void SetAutoLifeSize(bool flag) override { onSetAutoLifeSize(flag); }
  void ShowGridChecked(bool checked) override { onShowGridChecked(checked); }
  void UpdatePrinterData() override { onUpdatePrinterData(); }
  void Rebuild3DFont() override { onRebuild3DFont(); }
  void UpdateScriptEditor() override { onUpdateScriptEditor(); }
  bool HasPrintOptions(int) override { return false; }
  void ShowPrintOptions(int) override {}
  TRadiograph* ActiveRadiograph() override { return nullptr; }
  void UpdateBitmapsForDevColors() override { onUpdateBitmapsForDevColors(); }
  void ChildrenNotifyAmbientOcclusion() override { onChildrenNotifyAmbientOcclusion(); }
  bool SetDigitizeCursor(const std::string& fileName) override
  {
    return onSetDigitizeCursor(fileName);
  }
  TOptionsDialogs& Dialogs() override { return dialogs; }
  QTimer& PopupGuard() override
  {
    if (!popupGuard) popupGuard.reset(NewPopupGuard(nullptr));
    return *popupGuard;
  }

  // Unset: every dialog answers as cancelled.
  TOptionsDialogs dialogs;
  // Made at first use, like the main window's.
  std::shared_ptr<QTimer> popupGuard;
};

// The one fake of the test program, reset to its defaults and installed.
inline FakeOptionsHost& TestOptionsHost()
{
  static FakeOptionsHost host;
  return host;
}

inline void InstallTestOptionsHost()
{
  TestOptionsHost() = FakeOptionsHost();
  InstallOptionsHost(&TestOptionsHost());
}
