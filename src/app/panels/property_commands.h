#pragma once

class TCommandContext;
class TCommandRegistry;
class TPatientPropDlg;
class TRadChild;

// The property dialogs the property commands open, kept by the window they run in.
class TPropertyWindows {
public:
  virtual ~TPropertyWindows() = default;
  // The patient properties dialog, one for the whole run.
  virtual TPatientPropDlg& PatientPropDlg() = 0;
  // The "Properties" dialog of an image, volume or mesh, applied on OK.
  virtual void ShowObjectProperties(TRadChild& record) = 0;
};

// "Properties": the current patient's dialog; on OK the object tree and the display follow.
// Nothing without a current patient.
void EditCurrentPatient(TCommandContext& window, TPropertyWindows& dialogs);

// "Properties" of the patient and "Object Properties" of the selected record (a dataset or
// template through its own dialog, other records through the object dialog).
void RegisterPropertyCommands(TCommandRegistry& commands, TCommandContext& window,
                              TPropertyWindows& dialogs);
