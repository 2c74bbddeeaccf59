#pragma once

#include <array>

#include "ui/editors/base/template_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class TDigPoint;
class TPointKindSchematic;
class TUpDown;

// "Digitized Points": the landmarks of a template. Each has a kind (digitized, or
// computed from reference elements), auxiliary numbers, edge-search settings for
// digitizing, a relocation onto a mesh, a description and hint drawing, a symmetric
// partner and a surface direction. MainCB lists the points sorted.
class TDigPointsForm : public TTemplateForm {
  Q_OBJECT
public:

  explicit TDigPointsForm(QWidget* owner = nullptr);
  ~TDigPointsForm() override;

  void MainCBChange(QObject* Sender) override;
  void FormActivateExtra() override;
  // A preset or fixed-on-object point takes digitized coordinates into its aux edits.
  void ShowAuxCoordinates(double X, double Y, double Z) override;
  void SetAux(double X, double Y, double Z) { ShowAuxCoordinates(X, Y, Z); }
  // Warns that datasets lose the point, then deletes as the base does.
  void ToolButtonDeleteClick() override;

  QTabWidget* PageControl1 = nullptr;
  QComboBox* DigKindCB = nullptr;
  std::array<QComboBox*, 5> DigCB{};
  std::array<QLabel*, 5> DigLblP{};
  std::array<QLineEdit*, 3> DigAux{};
  std::array<QLabel*, 3> DigAuxLbl{};
  QCheckBox* CheckBoxAux2 = nullptr;
  QCheckBox* is2DBut = nullptr;
  QPushButton* RecalculateBut = nullptr;
  QPushButton* RecalculateAllBut = nullptr;
  QPushButton* DistributeBut = nullptr;
  TPointKindSchematic* OpenGLPaintBox = nullptr;
  QLineEdit* SearchRangeEd = nullptr;
  TUpDown* SearchRangeUD = nullptr;
  QLineEdit* SearchAngleEd = nullptr;
  TUpDown* SearchAngleUD = nullptr;
  QComboBox* CB1 = nullptr;
  QComboBox* CB2 = nullptr;
  QLabel* TransLabel = nullptr;
  QComboBox* TransCB = nullptr;
  QCheckBox* CursorOnlyCB = nullptr;
  QLineEdit* LockBiasEd = nullptr;
  TUpDown* LockBiasUD = nullptr;
  QComboBox* RefineTypeCB = nullptr;
  std::array<QComboBox*, 2> RefinePtsCB{};
  std::array<QLabel*, 2> RefineLbl{};
  QPushButton* RelocateBut = nullptr;
  QPushButton* RelocateAllBut = nullptr;
  QPlainTextEdit* DescriptionMemo = nullptr;
  QComboBox* GraphicsCB = nullptr;
  QComboBox* SymmetryCB = nullptr;
  QPushButton* SymmetryPairsBut = nullptr;
  QComboBox* SurfaceDirCB1 = nullptr;
  QComboBox* SurfaceDirCB2 = nullptr;
  QPushButton* SurfaceDirBut = nullptr;
  QMenu* SymmetryMenu = nullptr;
  QMenu* SurfaceDirMenu = nullptr;
  QMenu* DistributeMenu = nullptr;
  QMenu* Is2DMenu = nullptr;

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TDigPoint* Point() const;
  void FillPointNames(QComboBox* combo);
  void LoadSlots(TDigPoint& p);
  void LoadAux(TDigPoint& p);
  void KindChange();
  void SlotChange(int slot);
  void AuxChange(int index);
  void CheckBoxAux2Click();
  void Is2DClick();
  void SetAllIs3D();
  void EdgeRangeChange();
  void EdgeAngleChange();
  void EdgeBiasChange();
  void TransitionChange();
  void CursorOnlyClick();
  void AuxPointChange(int which);
  void RefineTypeChange();
  void RefinePointChange(int which);
  void GraphicsChange();
  void SymmetryChange();
  void SurfaceDirChange(int which);
  void RecalculateClick();
  void RecalculateAllClick();
  void DistributeClick(int option);
  void RelocateClick(bool all);
  void FindAllPairs();
  void ClearAllPairs();
  void ClearAllSurfaceDirs();
  void ToggleShowAll(int bit);

  std::array<int, 3> auxMode_{};
  bool nowChanging = false;
};
