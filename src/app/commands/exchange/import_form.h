#pragma once

#include <QString>
#include <functional>
#include <string>

#include "document/tracing/template_files.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TTemplateNamesCombo;

// "Import Datasets": lines of delimited text from a file or the clipboard become patients
// with one dataset of the chosen template each, added to a patients file. Nothing is
// loaded into the open patients. The import runs on the user-interface thread; the
// Process button then reads "Cancel" and stops it after the current line.
class TImportDataForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 351;

  explicit TImportDataForm(QWidget* owner = nullptr);

  void FormShow();
  void UpdateTypeList();
  void CopyHeadButClick();
  void OKBtnClick();

  // The template chosen at showing when the catalogue holds it ("Default Type").
  std::string DefaultType;
  // Replaceable in tests: choosing the input and output files (empty when cancelled) and
  // the message boxes.
  std::function<std::string()> chooseInputFile;
  std::function<std::string()> chooseOutputFile;
  std::function<int(const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons buttons)>
      showMessage;
  // The title of the last balloon tip shown (for tests).
  QString lastBalloon;

  std::string InputFileName, OutputFileName;
  bool Running = false;

  QGroupBox* GetDataGB;
  QRadioButton *GetFileRB, *GetClipboardRB;
  QPushButton* FileInBut;
  QLineEdit* FileInEd;
  TTemplateNamesCombo* TypeNamesCB;
  QPushButton* CopyHeadBut;
  QCheckBox* HeadersCB;
  QGroupBox *DelimiterRG, *DecimalRG;
  QRadioButton *DelimTabRB, *DelimCommaRB, *DelimSpaceRB;
  QRadioButton *DecimalDefaultRB, *DecimalDotRB, *DecimalCommaRB;
  QPushButton* FileOutBut;
  QLineEdit* FileOutEd;
  QPushButton *OKBtn, *CancelBut, *HelpBut;
  QLabel* ProgressLbl;
  QProgressBar* ProgressBar1;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  char DelimiterChar() const;
  char DecimalChar() const;
  void Balloon(QWidget* control, const QString& title, const QString& text);
  void SetLocked(bool locked);
  // An import is going (Running is its stop flag, cleared by Cancel).
  bool active_ = false;
};
