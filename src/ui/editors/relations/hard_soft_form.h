#pragma once

#include "ui/editors/base/template_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class TXRHardSoft;

// "VTO Relationships": the master point of the current relationship, the points that
// follow it and the percentages of its movement they follow.
class THardSoftForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit THardSoftForm(QWidget* owner = nullptr);

  void MainCBChange(QObject* Sender) override;
  void FormActivateExtra() override;

  QTabWidget* PageControl1 = nullptr;
  QComboBox* AnchorPtCB = nullptr;
  QListWidget* AreasAllP = nullptr;
  QPushButton* ButAreaInclude = nullptr;
  QListWidget* AreasInP = nullptr;
  QPushButton* ButAreaRemove = nullptr;
  QLineEdit* EditMX = nullptr;
  QLineEdit* EditPX = nullptr;
  QLineEdit* EditMY = nullptr;
  QLineEdit* EditPY = nullptr;
  QLineEdit* EditR = nullptr;
  QCheckBox* RotationCB = nullptr;
  QComboBox* VarCB1 = nullptr;
  QComboBox* VarCB2 = nullptr;

  void ButAreaIncludeClick();
  void ButAreaRemoveClick();

private:
  TXRHardSoft* Current() const;
  void AnchorPtCBChange();
  void PointChange(int tag);
  void EditXYChange();
  void RotationCBClick();
  bool updating_ = false;
};
