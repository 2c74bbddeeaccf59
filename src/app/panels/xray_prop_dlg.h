#pragma once

#include <functional>

#include "app/panels/prop_edits.h"
#include "document/patient/record_link.h"
#include "document/tracing/template_files.h"

class QLabel;
class QPushButton;
class QToolButton;
class TQXPatient;
class TTemplateNamesCombo;
class TXRay;

// The dataset properties dialog: the template of a dataset, the date the image was
// taken (with the patient's age on it), the magnification and a comment. It edits an
// existing dataset (theXRay set: the template cannot be changed) or describes a new one
// (theXRay null). One instance serves the whole run, keeping its texts between showings.
class TXRayPropDlg : public TPropertyDialog {
  Q_OBJECT
public:
  explicit TXRayPropDlg(QWidget* owner = nullptr);

  void FormShow();
  void OKBtnClick();
  void WarningImClick();
  void UpdateAge();
  void HelpButClick();

  // Set by the caller: the patient whose date of birth gives the age, the dataset edited
  // (null for a new one), and the date of birth checked for a new dataset.
  TQXPatient* thePat = nullptr;
  TRecordLink<TXRay> theXRay;
  // The template chosen, set by OK.
  TTemplateFileName theType;

  // Questions and messages, replaced in tests.
  std::function<bool(const QString& title, const QString& text)> askYesNo;
  std::function<void(const QString& title, const QString& text)> showMessage;

  TTemplateNamesCombo* TypeNamesCB;
  QToolButton* WarningIm;
  QLineEdit* DateTakenEd;
  QLabel* AgeAtObjLbl;
  QLineEdit* MagnEd;
  QLineEdit* CommentsEd;
  QPushButton* OKBtn;
  QPushButton* CancelBut;
  QPushButton* HelpBut;
  QPushButton* DefBut;
  TDefaultsPreview* Defaults;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();
};

// A date typed in the dataset fields: the general date and time conversion of the
// user's locale.
bool ReadDatasetDate(const QString& text, TDateTime& date);
