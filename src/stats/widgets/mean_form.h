#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"
#include "stats/widgets/dataset_host.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TAverageBuilder;
class TProgressGauge;
class TQXPatient;

// "Average": the mean tracing of many datasets of one template, each superimposed first
// on the reference dataset or on the first dataset. The datasets come from a patients
// file or an old datasets file chosen in the patient-file browser (the average goes to a
// new open patient), or from the visible datasets of the open patients (the average is
// added to the current patient). Calculate reads "Cancel" during a run and stops it.
class TMeanForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 111;

  TMeanForm(TDatasetHost host, QWidget* owner = nullptr);
  ~TMeanForm() override;

  void FileInButClick();
  void UpdateTypeList();
  void TypeNamesCBChange();
  void UpdateControls();
  void OKBtnClick();

  // Replaceable in tests: the message boxes.
  std::function<int(const QString& title, const QString& text, TTaskDialogIcon icon,
                    TTaskDialogCommonButtons buttons)>
      showMessage;
  QString lastBalloon;  // the title of the last balloon tip shown

  std::string SourceFileName;
  std::vector<int32_t> SelectedEntries;
  std::string ChosenTemplateName, ChosenSupimpName;
  bool Running = false;

  QComboBox *TypeNamesCB, *SupimpsCB;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  QLineEdit* CommentsEd;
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
  void Progress(const QString& text);
  bool ReadyToRun();
  void SetRunning(bool running);
  // Superimposes and sums d; on failure reports it (name) and answers whether to go on.
  bool SuperimposeAndAdd(TAverageBuilder& builder, TXRay& d, const std::string& name);
  void AverageLoaded(TAverageBuilder& builder);
  void AveragePatientsFile(TAverageBuilder& builder);
  void AverageCsvFile(TAverageBuilder& builder);

  TDatasetHost host_;
  TProgressGauge* gauge_ = nullptr;  // the bar of the run under way
  std::vector<QWidget*> runLocked_;
  bool continueAsked_ = false;
  bool showing_ = false;
};
