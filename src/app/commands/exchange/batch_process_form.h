#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/commands/exchange/batch_process.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class TOpenPatients;
class TPatientQuestions;

// "Batch Processing": a list of main-window commands applied to patients of a patient
// file one at a time; each patient is opened, the commands run on it, and it is saved
// into the output file and closed. A summary tells which patients were saved and which
// were not. The batch runs on the user-interface thread; "Process and Save" then reads
// "Cancel" and stops it before the next patient.
class TBatchProcessFrm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 284;

  TBatchProcessFrm(TOpenPatients& open, TPatientQuestions& ask,
                   std::vector<TBatchCommand> available, QWidget* owner = nullptr);

  void FormShow();
  void AddActionButClick();
  void ActionRemoveActionExecute();
  void FileInButClick();
  void BatchOKBtnClick();

  // Replaceable in tests: picking records of a patient file (false when cancelled),
  // choosing the output file (empty when cancelled) and the message boxes.
  std::function<bool(std::string& fileName, std::vector<int32_t>& records)> pickRecords;
  std::function<std::string()> chooseOutputFile;
  std::function<int(const QString& title, const QString& text, TTaskDialogIcon icon,
                    TTaskDialogCommonButtons buttons)>
      showMessage;
  // Runs when a batch has ended (the main window refreshes its tree and display).
  std::function<void()> afterBatch;

  std::vector<int32_t> Selection;
  bool Running = false;

  QPushButton* FileInBut;
  QLabel* FileInLbl;
  QLineEdit* FileInEd;
  QListWidget* ActionsLB;
  QComboBox* AllActionsCB;
  QPushButton *AddActionBut, *DelActionBut;
  QLabel* Label6;
  QPushButton* FileOutBut;
  QLineEdit* FileOutEd;
  QPushButton *BatchOKBtn, *CancelBut, *HelpBut;
  QProgressBar* ProgressBar1;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void SetLocked(bool locked);

  TOpenPatients& open_;
  TPatientQuestions& ask_;
  std::vector<TBatchCommand> available_;
  std::vector<size_t> list_;  // the batch list: positions in available_
  bool active_ = false;
};
