#pragma once

#include <memory>

#include "app/automation/automation_host.h"
#include "app/automation/automation_service.h"

class TAutomationModel;
class TMainForm;

// The main window's side of the automation object model: its commands by action name,
// its display and the patient commands. Commands that do not exist yet answer false.
class TMainFormAutomation : public TAutomationHost {
public:
  explicit TMainFormAutomation(TMainForm& form);
  ~TMainFormAutomation() override;

  // Serves the model on the session bus; a failure is a console note.
  void Start();

  TOpenPatients& OpenPatients() override;
  std::string GetDefaultDataFileName() override;
  void SetDefaultDataFileName(const std::string& value) override;
  std::string GetDefaultDataFilePath() override;
  void SetDefaultDataFilePath(const std::string& value) override;
  std::string GetDefaultImagePath() override;
  void SetDefaultImagePath(const std::string& value) override;
  void UpdateActionsAndMenus() override;
  bool CommandEnabled(ActionId action) override;
  bool CommandChecked(ActionId action) override;
  bool RunCommand(ActionId action) override;
  void SaveOrCopyPicture() override;
  void PrintTracing() override;
  void PrintTextAnalysis() override;
  void PrintExtendedAnalysis() override;
  void SetMainWindowVisible(bool visible) override;
  int32_t GetDisplayMode() override;
  void SetDisplayMode(int32_t mode) override;
  void DrawDisplay() override;
  void UpdateIconArea() override;
  bool WriteIniSettingsSilently() override;
  void RunActiveScript() override;
  int32_t NewPatientByCommand(const std::string& id, const std::string& name) override;
  int32_t OpenPatientByData(const std::string& fileName, const std::string& name,
                            const std::string& id, bool loadChildren, bool partial) override;

private:
  TMainForm& form_;
  std::unique_ptr<TAutomationModel> model_;
  TAutomationService service_;
};
