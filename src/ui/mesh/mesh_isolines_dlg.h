#pragma once
// "Mesh Isolines": isolines of the selected mesh's attributes at one threshold, or with
// further lines at a fixed step on either side, chosen on a zoomed attribute histogram.
// Every change recomputes the mesh's isolines at once and redraws the main display.

#include <functional>

#include "document/patient/record_link.h"
#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class TColorPanel;
class TMeshSurface;
class TPaintBox;

// The thresholds of the lines: t, then t - s ... t - b s, then t + s ... t + a s, with b
// and a the steps that fit inside rangeMin..rangeMax, at most `perSide` each; t alone
// unless many is set and s > 0.
T1DDoubleVector IsolineThresholdList(double t, double s, bool many, double rangeMin,
                                     double rangeMax, int32_t perSide);

class TMeshIsolinesDlg : public TBaseForm {
  Q_OBJECT
public:
  // selectedMesh gives the current patient's selected mesh (nullptr when none);
  // drawDisplay redraws the main display.
  TMeshIsolinesDlg(std::function<TMeshSurface*()> selectedMesh, std::function<void()> drawDisplay,
                   QWidget* owner = nullptr);
  static constexpr int HelpContext = 322;

  // Re-reads the mesh, both histograms, the step, colours and transparency, and
  // recomputes the isolines.
  void MyUpdate();
  // Recomputes the isolines from the threshold, step and mode, and redraws.
  void ArrowMouseUpBusiness();
  void Popup95ExtendClick();
  void PopupFullExtendClick();

  // The mesh shown; empty once it is closed.
  TRecordLink<TMeshSurface> theMesh;
  T1DIntegerArray theMeshHisto, theSmallHisto;
  double extentMin = 0, extentMax = 0, rangeMin = 0, rangeMax = 0, threshold = 0, step = 0;
  bool hasData = false;

  TPaintBox* SmallDisplay;
  QPushButton* SmallHistoBut;
  QMenu* SmallHistoPopupMenu;
  TPaintBox* Display;
  TPaintBox* DisplayArrows;
  QPushButton* HistoMinEdLeftBut;
  QLineEdit* HistoMinEd;
  QLineEdit* ThresholdEd;
  QLineEdit* HistoMaxEd;
  QPushButton* HistoMaxEdRightBut;
  QRadioButton* SingleRB;
  QRadioButton* ManyRB;
  QLineEdit* StepEd;
  QSlider* ContourLinesTB;
  QLabel* TrackLbl;
  TColorPanel* ColNegPanel;
  TColorPanel* ColZeroPanel;
  TColorPanel* ColPosPanel;
  QSlider* TransparencyTB;
  QCheckBox* AxisScale;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Repaints both histograms.
  void DrawDisplay();
  void UpdateLabels();
  void PaintDisplay(QPainter& canvas);
  void PaintSmallDisplay(QPainter& canvas);
  void PaintArrows(QPainter& canvas);
  void FieldChanged(QLineEdit* field);
  void ColPanelClick(TColorPanel* panel, int32_t tag);
  void TransparencyTBChange();
  double ArrowX(double value) const;

  std::function<TMeshSurface*()> selectedMesh_;
  std::function<void()> drawDisplay_;
  bool dragging_ = false, updating_ = false;
};
