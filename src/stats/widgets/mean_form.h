#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"
#include "stats/derived/average_run.h"
#include "stats/widgets/batch_run.h"
#include "stats/widgets/dataset_host.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Average": the mean tracing of many datasets of one template, each superimposed first
// on the reference dataset or on the first dataset. The datasets come from a patients
// file or an old datasets file chosen in the patient-file browser (the average goes to a
// new open patient; or one average per patient, each written with its patient to a new
// patients file; or one per pair of datasets, appended to a datasets file), or from the
// visible datasets of the open patients (the average is added to the current patient).
// Calculate reads "Cancel" during a run and stops it.
class TMeanForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 111;

  TMeanForm(TDatasetHost host, QWidget* owner = nullptr);
  ~TMeanForm() override;

  void FileInButClick();
  void FileOutButClick();
  void UpdateTypeList();
  void TypeNamesCBChange();
  void UpdateControls();
  void OKBtnClick();

  TBatchRun Run;
  QString lastBalloon;  // the title of the last balloon tip shown

  std::string SourceFileName, OutputFileName;
  std::vector<int32_t> SelectedEntries;
  std::string ChosenTemplateName, ChosenSupimpName;

  QComboBox *TypeNamesCB, *SupimpsCB;
  QCheckBox* PairwiseCB;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
  QLineEdit* CommentsEd;
  QPushButton* FileOutBut;
  QLineEdit* FileOutEd;
  QGroupBox* MagnOpt;
  QRadioButton *MagnLifeRB, *MagnXrayRB;
  QCheckBox* UseReferenceCB;
  QGroupBox* GetDataGB;
  QRadioButton *GetFileRB, *GetDataLoadedRB;
  QPushButton* FileInBut;
  QLabel* FileInLbl;
  QLineEdit* FileInEd;
  QPushButton *OKBtn, *CancelBut, *HelpBut;
  QLabel* ProgressLbl;
  QProgressBar* ProgressBar1;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void BuildControls();
  int Message(const QString& title, TTaskDialogIcon icon = tdiNone,
              TTaskDialogCommonButtons buttons = tcbClose, const QString& text = {});
  bool ReadyToRun();
  // Whether the chosen source writes an output file (pairs of an old datasets file, or
  // one average per patient).
  bool WritesOutput() const;
  // The run's options, read from the controls once at its start.
  TAverageOptions Options() const;
  TAverageFeedback Feedback();
  // The messages of a run that failed, else its average delivered.
  void ShowOutcome(const TAverageOptions& options, TAverageRun run);

  TDatasetHost host_;
  bool continueAsked_ = false;
  bool showing_ = false;
};
