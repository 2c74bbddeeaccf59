#pragma once

#include <functional>
#include <memory>

#include "app/panels/prop_edits.h"
#include "document/tracing/template_files.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TQXPatient;
class TTemplateNamesCombo;

// "Patient Properties": a patient's ID, name, date of birth, sex and patients file and,
// for a new patient, a first dataset (template, date taken, magnification, comments).
// It validates what was typed and offers the defaults of the settings; it changes no
// patient itself (PatientProperties and the new-patient command read it after OK). One
// instance serves the whole run, keeping its texts between showings.
class TPatientPropDlg : public TPropertyDialog {
  Q_OBJECT
public:
  // Options, set by the caller before showing.
  enum : int32_t {
    ppOfferDataset = 1,  // show the first-dataset part
    ppEditPatient = 2,  // the caller filled the fields: no defaults are put in
    ppTemplatePatient = 4,  // ID, name, defaults and file cannot be changed
    ppObjectNotice = 8,  // a patient is made to hold an object being loaded
  };

  explicit TPatientPropDlg(QWidget* owner = nullptr);
  ~TPatientPropDlg() override;

  void FormShow();
  void OKBtnClick();
  void ButFileClick();
  void CreateDatasetCBClick();
  void HelpButClick();

  int32_t Options = 0;
  // The template chosen for the first dataset, set by OK.
  TTemplateFileName theType;

  // Questions and messages, replaced in tests: Yes/No (true for Yes) and a notice.
  std::function<bool(const QString& title, const QString& text)> askYesNo;
  std::function<void(const QString& text)> showMessage;
  // The patients file chosen from a start folder; empty when cancelled.
  std::function<QString(const QString& startFolder)> chooseFile;
  // "Default File": the patients file new patients are saved to.
  std::function<std::string()> defaultFile;

  QGroupBox* PatientDataGB;
  QLineEdit* IDEd;
  QLineEdit* NameEd;
  QLineEdit* DOBEd;
  QRadioButton* RBFemale;
  QRadioButton* RBMale;
  QPushButton* ButFile;
  QLineEdit* FileNameEd;
  QCheckBox* CreateDatasetCB;
  QGroupBox* RadiographDataGB;
  TTemplateNamesCombo* TypeNamesCB;
  QLineEdit* DateTakenEd;
  QLineEdit* MagnEd;
  QLineEdit* CommentsEd;
  QWidget* InfoPanel;
  QLabel* InfoLbl;
  QPushButton* OKBtn;
  QPushButton* CancelBut;
  QPushButton* HelpBut;
  QPushButton* DefBut;
  TDefaultsPreview* Defaults;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();
  void PutDefaults();
};

// Shows the dialog for the patient (its fields filled from it; a template patient's
// identity cannot be changed). On OK takes the ID, name, date of birth (kept when it does
// not parse), sex and file and marks the patient changed; false when cancelled.
bool PatientProperties(TPatientPropDlg& dialog, TQXPatient& patient);
