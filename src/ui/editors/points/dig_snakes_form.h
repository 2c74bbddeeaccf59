#pragma once

#include <memory>

#include "ui/editors/base/template_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class TDigSnake;
class TUpDown;

// "Curves": the curves of a template. Points are added by digitizing on the template
// (AddCurvePoint), removed, counted and spaced evenly, projected onto the reference
// object or relocated onto image edges or a mesh. Every editing command first keeps a
// copy of the curve, which Undo restores (one step). MainCB lists the curves sorted.
class TDigSnakesForm : public TTemplateForm {
  Q_OBJECT
public:

  explicit TDigSnakesForm(QWidget* owner = nullptr);
  ~TDigSnakesForm() override;

  void MainCBChange(QObject* Sender) override;
  // Appends (X, Y, Z) to the current curve.
  void AddCurvePoint(double X, double Y, double Z) override;
  void AddPoint(double X, double Y, double Z) { AddCurvePoint(X, Y, Z); }
  // Keeps a copy of the current curve for Undo.
  void SaveToUndo() override;

  QTabWidget* PageControl1 = nullptr;
  QLineEdit* NumPointsEd = nullptr;
  TUpDown* UpDownNum = nullptr;
  QCheckBox* IsClosedCB = nullptr;
  QPushButton* DeleteLastBut = nullptr;
  QPushButton* ClearAllBut = nullptr;
  QPushButton* RedistributeBut = nullptr;
  QPushButton* ProjectBut = nullptr;
  QPushButton* UndoBut = nullptr;
  QComboBox* RefineTypeCB = nullptr;
  QStackedWidget* RelocatePages = nullptr;
  QLineEdit* HotZoneEd = nullptr;
  TUpDown* HotZoneUD = nullptr;
  QComboBox* TransCB = nullptr;
  QLineEdit* LockBiasEd = nullptr;
  TUpDown* LockBiasUD = nullptr;
  QPushButton* RelocateBut = nullptr;
  QPushButton* UndoGradientBut = nullptr;
  QPushButton* RelocateLoopBut = nullptr;
  QPushButton* UndoLoopBut = nullptr;
  QPlainTextEdit* DescriptionMemo = nullptr;
  QComboBox* SymmetryCB = nullptr;

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TDigSnake* Curve() const;
  // Resets the template's derived points and variables / marks the template changed.
  void DeleteLastClick();
  void ClearAllClick();
  void NumberOfPoints(bool fromEdit);
  void RedistributeClick();
  void IsClosedClick();
  void ProjectClick();
  void RelocateClick();
  void RefineTypeChange();
  void HotZoneChange();
  void LockBiasChange();
  void TransitionChange();
  void SymmetryChange();
  void UndoClick();

  std::unique_ptr<TDigSnake> undo_;
  bool loading_ = false;
};
