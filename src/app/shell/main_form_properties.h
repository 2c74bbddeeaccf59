#pragma once

#include <memory>

class TMainForm;
class TPatientPropDlg;
class TPropertyPages;
class TXRayPropDlg;
class TXRProperties;

// What the main window keeps for the property commands: the three property dialogs, one
// instance each for the whole run, and the side panel's pages.
class TMainFormProperties {
public:
  explicit TMainFormProperties(TMainForm& form);
  ~TMainFormProperties();

  TPatientPropDlg& PatientPropDlg();
  TXRayPropDlg& XRayPropDlg();
  TXRProperties& XRProperties();
  TPropertyPages& Pages() { return *pages_; }

private:
  TMainForm& form_;
  TPatientPropDlg* patientPropDlg_ = nullptr;
  TXRayPropDlg* xRayPropDlg_ = nullptr;
  TXRProperties* xRProperties_ = nullptr;
  std::unique_ptr<TPropertyPages> pages_;
};
