#pragma once

#include "ui/editors/base/template_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TRefListBox;
class TXRProtocol;

// "Protocols": the digitizing protocols of a template, each the ordered landmarks and
// curves the guided digitizing asks for, with automatic advance, a beep and an error
// margin in millimetres.
class TProtocolsForm : public TTemplateForm {
  Q_OBJECT
public:
  explicit TProtocolsForm(QWidget* owner = nullptr);

  void MainCBChange(QObject* Sender) override;
  void FormActivateExtra() override;
  // The candidates: the template's landmarks, then its curves, without those in the
  // protocol while "Show Remaining Only" is ticked.
  void FillAllPointsLB();
  void ButAreaIncludeClick();
  void ButAreaRemoveClick();
  // Stores the check boxes and the margin (a margin that is no number turns red).
  void MiscChange();
  // Moves the selected items before the item at row (-1: to the end).
  void AreasInPDragDrop(int row);

  QLabel* AreasAllPLbl = nullptr;
  QListWidget* AreasAllP = nullptr;
  QPushButton* ButAreaInclude = nullptr;
  QLabel* AreasInPLbl = nullptr;
  TRefListBox* AreasInP = nullptr;
  QPushButton* ButAreaRemove = nullptr;
  QCheckBox* ShowRemainingCB = nullptr;
  QCheckBox* ChBoxAutoAdvance = nullptr;
  QCheckBox* ChBoxBeepAdv = nullptr;
  QLabel* LblError = nullptr;
  QLineEdit* EditError = nullptr;

protected:
  void FormShow() override;

private:
  TXRProtocol* Protocol() const;
  // A landmark of that name, else a curve of it; null when neither.
  TXRayElement* PointOrCurve(const QString& name) const;
  bool updating_ = false;
};
