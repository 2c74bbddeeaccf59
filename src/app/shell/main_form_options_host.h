#pragma once

#include "app/options/option_controls.h"
#include "app/options/options_host.h"

class TMainForm;

// The main window's answers to the options windows, installed at its creation
// (main_form_wiring.cpp); removes itself when it goes.
class TMainFormOptionsHost final : public TOptionsHost {
public:
  explicit TMainFormOptionsHost(TMainForm& form) : form_(form) {}
  ~TMainFormOptionsHost() override;

  int WriteSettings(bool silent) override;
  void ReadSettings() override;
  void RestartApplication() override;
  void SetAutoLifeSize(bool flag) override;
  void ShowGridChecked(bool checked) override;
  void UpdatePrinterData() override;
  void Rebuild3DFont() override;
  void UpdateScriptEditor() override;
  // The extended report's options come with the report.
  bool HasPrintOptions(int which) override { return which != 2; }
  void ShowPrintOptions(int which) override;
  TRadiograph* ActiveRadiograph() override;
  void UpdateBitmapsForDevColors() override;
  // Meshes keep the occlusion they show in their draw arrays: every record of the open
  // patients rebuilds it at its next drawing.
  void ChildrenNotifyAmbientOcclusion() override;
  bool SetDigitizeCursor(const std::string& fileName) override;
  TOptionsDialogs& Dialogs() override { return dialogs_; }
  QTimer& PopupGuard() override;

private:
  TMainForm& form_;
  TOptionsDialogs dialogs_ = ProgramOptionsDialogs();
};
