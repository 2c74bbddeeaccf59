#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/exchange/template_conversion.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/task_message.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class TXRayType;

// "Convert Template": datasets of a patients file (or an old datasets file) digitized on
// one template become datasets of another, by a correspondence of points and of curves
// (proposed by equal names), written to a new file of the same kind. The open patients
// are not touched. The conversion runs on the user-interface thread; "&Convert" then
// reads "Cancel" and stops it before the next entry.
class TConvertTypeForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 118;

  explicit TConvertTypeForm(QWidget* owner = nullptr);
  ~TConvertTypeForm() override;

  void FormShow();
  void UpdateTypeList();
  void TypeNamesCBChange();
  void TargetTypeNamesCBChange();
  void AutoMatch();
  void TargetPtLBClick();
  void TargetCurveLBClick();
  void FileInButClick();
  void OKBtnClick();
  // The correspondences the grids show.
  TCorrespondences Correspondences() const;

  // Replaceable in tests: picking records of a patient file (false when cancelled),
  // choosing the output file (empty when cancelled) and the message boxes.
  std::function<bool(std::string& fileName, std::vector<int32_t>& records)> pickRecords;
  std::function<std::string()> chooseOutputFile;
  std::function<int(const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons buttons)>
      showMessage;

  std::vector<int32_t> SelRecArray;
  bool Running = false;

  QPushButton* FileInBut;
  QLabel* FileInLbl;
  QLineEdit* FileInEd;
  QComboBox *TargetTypeNamesCB, *TypeNamesCB;
  QTableWidget *StringGrid1, *StringGrid2;
  QListWidget *TargetPtLB, *TargetCurveLB;
  QPushButton* FileOutBut;
  QLineEdit* FileOutEd;
  QPushButton *OKBtn, *CancelBut, *HelpBut;
  QLabel* ProgressPanel;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void FillList(QListWidget* list, const std::vector<std::string>& names);
  void FillGrid(QTableWidget* grid, const std::vector<std::string>& names);
  void SetLocked(bool locked);

  std::unique_ptr<TXRayType> source_, target_;
  bool active_ = false;
};
