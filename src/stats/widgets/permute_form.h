#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"
#include "stats/derived/random_datasets_run.h"
#include "stats/widgets/batch_run.h"
#include "stats/widgets/dataset_host.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Create Random Datasets": the datasets of one template chosen in a patients file (or
// an old datasets file) are superimposed on the reference dataset or the first one; new
// datasets are then made point by point from randomly chosen datasets ("Permutation") or
// drawn from each point's normal distribution ("Random"), and appended to a patients or
// datasets file, one patient "Permutation %d" per dataset; or the correlations between
// the measurements of an analysis over many samples of permuted datasets are written to
// a text file ("Correlation").
class TPermuteForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 208;
  static constexpr int32_t MaxCount = 10000;

  TPermuteForm(TDatasetHost host, QWidget* owner = nullptr);
  ~TPermuteForm() override;

  void FileInButClick();
  void TypeNamesCBChange();
  void UpdateControls();
  void OKBtnClick();

  TBatchRun Run;
  // Replaceable in tests: the choice of output files and the seed.
  std::function<std::string(bool datasets)> chooseFile;
  std::function<uint32_t()> seed;

  std::vector<int32_t> SelRecArray;

  QPushButton* FileInBut;
  QLabel* FileInLbl;
  QLineEdit* FileInEd;
  QComboBox *TypeNamesCB, *SupimpsCB;
  QCheckBox* UseReferenceCB;
  QRadioButton *MagnLifeRB, *MagnXrayRB;
  std::vector<QRadioButton*> DatasetsRG;  // all, earliest, latest, with comments
  QLineEdit* CommentsEd;
  QTabWidget* PgCtrl;  // "Permutation", "Random", "Correlation"
  QLineEdit *NumOfDatasetsEd, *FileOutEd, *NumOfDatasetsRndEd, *FileOutRndEd, *FileAuxEd;
  QComboBox* AnalysisCB;
  QLineEdit *NumOfSamplesCorEd, *NumOfDatasetsCorEd, *FileOutCorEd;
  QPushButton *FileOutBut, *FileOutRndBut, *FileAuxBut, *FileOutCorBut;
  QCheckBox *NonRandomCB, *ExtraOutputCB;
  QLabel* ProgressPanel;
  QPushButton *OKBtn, *CancelBut, *HelpBut;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void BuildControls();
  int Message(const QString& title, TTaskDialogIcon icon = tdiNone,
              TTaskDialogCommonButtons buttons = tcbClose);
  bool ReadyToRun(std::string& output, int32_t& count, int32_t& samples);
  // The run's options, read from the controls once at its start.
  TRandomDatasetsOptions Options(const std::string& output, int32_t count, int32_t samples) const;

  TDatasetHost host_;
  bool showing_ = false;
  bool closeAfterRun_ = false;  // closed during a run: closes once the run has ended
};
