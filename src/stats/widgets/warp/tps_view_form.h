#pragma once
// "Thin Plate Spline Grids": edits the deformation grids drawn over the selected dataset,
// template or mesh (its arrayTPSGrids) and the settings of all grids: shown or not, the
// deformation amount and, for tracings, the source of the undeformed reference shape.
// The records compute and draw the grids; the window edits settings and asks for a redraw.

#include <functional>

#include "framework/widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class TMeshSurfaceProjector;
class TQXPatient;
class TRadChild;
class TRadiograph;
struct TTPSGridRec;

class TTPSViewForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 250;

  // selected: the current patient's selected record (null without a patient).
  explicit TTPSViewForm(std::function<TRadChild*()> selected, QWidget* owner = nullptr);

  // Refills the lists for the selected record; nothing while hidden unless always.
  void MyUpdate(bool always);
  // 0 no target, 1 a tracing (dataset or template), 2 a mesh.
  int TPSViewTargetKind = 0;
  TRadiograph* TPSViewRadiograph = nullptr;
  TRadChild* TPSViewMesh = nullptr;

  QCheckBox* ShowGridsCB;
  QGroupBox* GroupBoxRad;
  QComboBox* ShapeCB;
  QComboBox* SourceCB;
  QLabel* GridsLabel;
  QListWidget* GridsLB;
  QPushButton *AddBut, *DeleteBut, *HelpBut;
  QGroupBox* OptionsBox;
  QCheckBox* VisibleCB;
  QComboBox* PlaneCB;
  QSpinBox* DensityXEd;
  QSpinBox* DensityYEd;
  QLabel* DensityYLbl;
  QCheckBox* SquareCB;
  QSpinBox* SmoothnessEd;
  QSlider* PositionTB;
  QSlider* DeformTB;
  QCheckBox* ExaggerateCB;
  QComboBox* ThicknessCB;
  QPushButton* GridColorPanel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();
  void PickTarget();
  void ArrangeLayout();
  std::vector<TTPSGridRec>* Grids();
  TTPSGridRec* ChosenGrid();
  void UpdateGridsListBox();
  void UpdateCurrentGridListBox();
  void LoadChosenGrid();
  void FillShapes();
  void AddClick();
  void DeleteClick();
  void GridColorPanelClick();
  void SetPanelColor(const QColor& colour);
  // Runs edit on the chosen grid unless filling or none is chosen, then redraws.
  template <class Edit>
  void EditGrid(Edit edit, bool rewriteLine);

  std::function<TRadChild*()> selected_;
  bool TPSViewFilling = false;
};
