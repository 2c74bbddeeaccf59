#pragma once

#include <memory>

#include "app/panels/property_commands.h"

class TCommandContext;
class TMainForm;
class TPatientPropDlg;
class TPropertyPageLinks;
class TPropertyPages;
class TXRayPropDlg;
class TXRProperties;

// What the main window keeps for the property commands: the three property dialogs, one
// instance each for the whole run, and the side panel's pages, which call the window
// through pageLinks.
class TMainFormProperties final : public TPropertyWindows {
public:
  TMainFormProperties(TMainForm& form, TCommandContext& window, TPropertyPageLinks& pageLinks);
  ~TMainFormProperties() override;

  TPatientPropDlg& PatientPropDlg() override;
  void ShowObjectProperties(TRadChild& record) override;
  // "Properties" of the current patient, as the command runs it.
  void EditCurrentPatient();
  TXRayPropDlg& XRayPropDlg();
  TXRProperties& XRProperties();
  TPropertyPages& Pages() { return *pages_; }

private:
  TMainForm& form_;
  TCommandContext& window_;
  TPatientPropDlg* patientPropDlg_ = nullptr;
  TXRayPropDlg* xRayPropDlg_ = nullptr;
  TXRProperties* xRProperties_ = nullptr;
  std::unique_ptr<TPropertyPages> pages_;
};
