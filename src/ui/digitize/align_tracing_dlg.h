#pragma once

#include <cstdint>
#include <memory>

#include "framework/widgets/base_form.h"
#include "ui/digitize/tracing_alignment.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TRadiograph;
class TXRPoint;
struct TShapeCanvas;

// "Align Dataset - Image": brings one dataset's tracing and the selected image of its
// patient into register, by two points marked with the Digitizer tool, by a template
// drawing fitted to the image's edges, or by moving a drawing's points onto the edges.
// One window per dataset being aligned, shown modeless.
class TAlignTracingDlg : public TBaseForm {
  Q_OBJECT
public:
  TAlignTracingDlg(TRadiograph& dataset, TAlignMoves moves, QWidget* owner);
  ~TAlignTracingDlg() override;

  // The automatic methods are enabled only while the patient has a selected image.
  void MyUpdate();
  // A position picked on the image: the first or second mark, by the state.
  void AddPoint(double X, double Y, double Z);
  // Draws the marks as red crosses (on the 2D display; null: nothing in the 3D view).
  void DrawPoints(TShapeCanvas* aCanvas);
  // 0: the first mark is awaited, 1: the second.
  void UpdateState(int32_t aFlag);

  TRadiograph& theXRay;
  int32_t stateFlag = 0;

protected:
  void FormCreate() override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void FillLists();
  void CBOrientsChange();
  void HotEdExit();
  void DoTheAlignment();
  void AutoRefineButClick();
  void AdjustPointsButClick();
  TAlignOptions Options() const;
  TEdgeFitSettings Settings(const QComboBox* drawings) const;
  // Shows the refusal of a command; nothing for success.
  void Report(TAlignResult result, const char* command);

  TAlignMoves moves_;
  std::unique_ptr<TXRPoint> ap1, ap2;
  QComboBox *CBOrients, *CBPoints, *CBPoints2, *CBDrawings, *CBDrawingsAdjust;
  QComboBox *ResizeCB, *TranslateCB, *RotateCB;
  QLineEdit* HotEd;
  QSpinBox *InterEd, *RepeatEd;
  QPushButton *AutoRefineBut, *AdjustPointsBut;
};
