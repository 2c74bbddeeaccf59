#pragma once
// "Map Vertex Attributes": colours the vertices of the selected mesh from their
// attributes through a colour map over a range chosen on the attribute histogram.

#include <functional>

#include "document/patient/record_link.h"
#include "framework/widgets/base_form.h"
#include "image/processing/colour_maps.h"
#include "ui/mesh/attribute_histogram.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TColorMapList;
class TMeshSurface;
class TPaintBox;

class TMeshAttrVColsDlg : public TBaseForm {
  Q_OBJECT
public:
  // selectedMesh gives the current patient's selected mesh (nullptr when none);
  // refreshMain refreshes the property pages and redraws the main display after Apply.
  TMeshAttrVColsDlg(std::function<TMeshSurface*()> selectedMesh, std::function<void()> refreshMain,
                    QWidget* owner = nullptr);

  // Re-reads the selected mesh and its histogram under the current transform; the
  // arrows go back to the full extent.
  void MyUpdate();
  // Maps the attributes to vertex colours and shows them on the mesh.
  void ApplyBUTClick();
  void LUTNamesCBChange();
  void FlipButClick();
  // The transform parameter typed in (0 when it does not parse).
  double TransformParameter() const;

  // The mesh shown; empty once it is closed.
  TRecordLink<TMeshSurface> theMesh;
  TLutArray theLUT{};
  T1DIntegerArray histogram;
  TRangeArrows arrows;

  QComboBox* TransformCB;
  QLabel* TransformParamLbl;
  QLineEdit* TransformEd;
  QCheckBox* AxisScale;
  TPaintBox* Display;
  TPaintBox* DisplayArrows;
  QLabel* FExtLeftLbl;
  QLabel* FExtRightLbl;
  QLineEdit* ThresholdEd;
  QLineEdit* ThresholdEd2;
  TPaintBox* PaintBoxLUT;
  // Each map drawn as its colour bar beside its name.
  TColorMapList* LUTNamesCB;
  QPushButton* FlipBut;
  QCheckBox* ExtendRangeCB;
  QPushButton* ApplyBUT;
  QPushButton* HelpBut;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ArrowMouseUpBusiness();
  void UpdateLabels();
  void PaintDisplay(QPainter& canvas);
  void PaintArrows(QPainter& canvas);
  void PaintLUT(QPainter& canvas);
  void FillColorMapList();

  std::function<TMeshSurface*()> selectedMesh_;
  std::function<void()> refreshMain_;
};
