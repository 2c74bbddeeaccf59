#pragma once
// "Select Vertices by Attributes": selects the vertices of the selected mesh whose
// attribute lies below, between or above two thresholds chosen on its histogram; every
// change is applied to the mesh at once.

#include <functional>

#include "document/patient/record_link.h"
#include "framework/widgets/base_form.h"
#include "ui/mesh/attribute_histogram.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TMeshSurface;
class TPaintBox;

class TMeshAttrSelDlg : public TBaseForm {
  Q_OBJECT
public:
  // selectedMesh gives the current patient's selected mesh (nullptr when none);
  // drawDisplay redraws the main display after the selection changed.
  TMeshAttrSelDlg(std::function<TMeshSurface*()> selectedMesh, std::function<void()> drawDisplay,
                  QWidget* owner = nullptr);
  static constexpr int HelpContext = 231;

  // Re-reads the selected mesh, its histogram and thresholds, and applies the selection.
  void MyUpdate();
  // Applies the selection to the mesh and redraws.
  void ArrowMouseUpBusiness();

  // The mesh shown; empty once it is closed.
  TRecordLink<TMeshSurface> theMesh;
  T1DIntegerArray theMeshHisto;
  TRangeArrows arrows;

  TPaintBox* Display;
  TPaintBox* DisplayArrows;
  QLabel* FExtLeftLbl;
  QLabel* FExtRightLbl;
  QCheckBox* SelectBox1;
  QCheckBox* SelectBox2;
  QCheckBox* SelectBox3;
  QLineEdit* ThresholdEd;
  QLineEdit* ThresholdEd2;
  QCheckBox* AxisScale;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void PaintDisplay(QPainter& canvas);
  void PaintArrows(QPainter& canvas);
  void UpdateLabels();

  std::function<TMeshSurface*()> selectedMesh_;
  std::function<void()> drawDisplay_;
};
