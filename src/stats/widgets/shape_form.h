#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"
#include "stats/derived/shape_order_run.h"
#include "stats/widgets/batch_run.h"
#include "stats/widgets/dataset_host.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// "Sort by Shape": the datasets chosen in a patients file (or an old datasets file) are
// ranked by their distance to the current dataset (page "Procrustes": the Procrustes
// distance of a shape's points; "Superimposition": the distance of a drawing's points
// after superimposing; "Analysis": the distance between an analysis's values); the best
// or worst matches are opened as patients, or the ranking is written to a text
// file. "S&can" reads "Stop Scanning" during the scan and "Stop writing" after a first
// click: the first click ends the scan, the second the delivery.
class TShapeForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 240;

  TShapeForm(TDatasetHost host, QWidget* owner = nullptr);
  ~TShapeForm() override;

  void FileInButClick();
  void FileOutButClick();
  void FillCBs();
  void SupimpsCBChange();
  void UpdateControls();
  void OKBtnClick();

  TBatchRun Run;
  // Replaceable in tests: the choice of the list file.
  std::function<std::string()> chooseOutputFile;

  std::string SourceFileName;
  std::vector<int32_t> SelRecArray;
  int32_t ScanState = 0;  // 0 idle, 1 scanning, 2 after the first stop request

  QPushButton* FileInBut;
  QLabel* FileInLbl;
  QLineEdit* FileInEd;
  QTabWidget* PgCtrl;
  QComboBox *PCAsCB, *SupimpsCB, *GraphicsCB, *AnalysesCB;
  std::vector<QRadioButton*> OptionsRG;  // load best, load worst, write all, best, worst
  QLabel* NumberLbl;
  QSpinBox* NumberEd;
  QCheckBox* ExcludeCB;
  std::vector<QRadioButton*> DatasetsRG;  // earliest, latest, with comments
  QLineEdit* CommentsEd;
  QLabel* Label4;  // "3. Select text file to write list of results:"
  QPushButton* FileOutBut;
  QLineEdit* FileOutEd;
  QPushButton *OKBtn, *CancelBut, *HelpBut;
  QLabel* ProgressPanel;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void BuildControls();
  bool ReadyToRun();
  int32_t Option() const;
  // The run's options, read from the controls once at its start.
  TShapeOrderOptions Options() const;
  void SetRunning(bool running);

  TDatasetHost host_;
  TShapeOrderOptions options_;  // of the run under way
  TShapeReference reference_;
  bool showing_ = false;
};
