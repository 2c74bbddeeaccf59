#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"
#include "stats/batch/dataset_batch.h"
#include "stats/report/procrustes_pca_run.h"
#include "stats/widgets/batch_run.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TProgressGauge;

// "Generalized Procrustes and PCA": the datasets of one template chosen in a patients
// file are superimposed by generalized Procrustes analysis, analysed by principal
// components (with permutation stopping criteria, bending energy and partial warps on
// request) and the results written to a text file. A run goes on the user-interface
// thread with a progress text and bar; the Calculate button then reads "Cancel" (or
// "Stop" during the criteria) and stops it, and the window cannot be closed meanwhile.
class TProcForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 212;
  // The start button's pictures in the main window's image list: idle, and during a run.
  static constexpr int CalculateImage = 54, StopImage = 7;

  explicit TProcForm(QWidget* owner = nullptr);
  ~TProcForm() override;

  void FileInButClick();
  void FileOutButClick();
  void UpdateTypeList();
  void TypeNamesCBChange();
  void OKBtnClick();

  // The options the controls give for a run.
  TBatchInput Input() const;
  TResultsSections Sections() const;
  TProcrustesPCAOptions Options() const;

  // Picking records of a patient file (false when cancelled) and, replaceable in tests,
  // choosing the output file (empty when cancelled).
  TBatchRun::TPickRecords pickRecords;
  std::function<std::string()> chooseOutputFile;
  TBatchRun Run;

  QString lastBalloon;  // the title of the last balloon tip shown (for tests)

  std::string SourceFileName, OutputFileName;
  std::vector<int32_t> SelectedEntries;
  std::string ChosenTemplateName, ChosenShapeName;

  QPushButton* FileInBut;
  QLineEdit* FileInEd;
  QLabel* FileInLbl;
  QComboBox *TypeNamesCB, *GraphicsCB;
  QCheckBox* FlipVerticalCB;
  QGroupBox *MagnOpt, *ProcrustesDistRG, *SpaceOptRG, *TangentProjRB;
  QRadioButton *MagnLifeRB, *MagnXrayRB, *PartialRB, *FullRB, *ShapeSpaceRB, *FormSpaceRB,
      *OrthogonalRB, *StereographicRB, *NoProjectionRB;
  QCheckBox *ConsensusCB, *VariancesCB, *StoppingCriteriaCB, *LoadingsCB, *LoadingsByPCcb, *PCsCB,
      *ResidualsCB, *ResidualsByPtCB, *SizesCB, *DistancesCB, *GroupsCB, *BendingMatrixCB,
      *PartialWarpsCB;
  QComboBox* RandomNumCB;
  QGroupBox* IncludeGB;
  QCheckBox *IdCB, *NameCB, *AgeCB, *DobCB, *SexCB, *SexNumCB, *CommentsCB, *MagnCB, *DateTakenCB;
  QPushButton* FileOutBut;
  QLineEdit* FileOutEd;
  QPushButton *OKBtn, *CancelBut, *HelpBut;
  QLabel* ProgressLbl;
  QProgressBar* ProgressBar1;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void BuildControls();
  void Balloon(QWidget* control, const QString& title, const QString& text);
  int Message(const QString& title, TTaskDialogIcon icon = tdiNone,
              TTaskDialogCommonButtons buttons = tcbClose, const QString& text = {});
  // The checks before a run; false (with the message shown) when one fails.
  bool ReadyToRun();
  // The run from the batch read to the results file: RunProcrustesPCA with the window's
  // options, its messages shown here.
  void Calculate(TProgressGauge& gauge);
  // Writes the results; asks Retry or Cancel while the file cannot be written.
  void WriteResults(const TProcrustesPCARun& run);

  bool continueAsked_ = false;
  bool showing_ = false;  // shown and not yet closed
};
