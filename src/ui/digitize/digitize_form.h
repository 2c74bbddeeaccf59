#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"
#include "ui/digitize/digitize_links.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;
class QWidget;
class TDigPoint;
class TDigSnake;
class TMovement;
class TRadChild;
class TSelDigUpdateDlg;
class TXRay;
class TXRayType;
class TXRProtocol;
enum TElementType : uint8_t;

// Which edge the Digitizer tool locks onto: the tag of the window's edge-search button
// that is down (program-wide, 0 "Most prominent" at start).
extern int32_t EdgeSearchMode;

// The "Digitize" window: leads the user through the landmarks and curves of a dataset's
// template in protocol order, takes every digitized position of the current element,
// averages repeated clicks of a landmark, beeps on scatter beyond the protocol's margin,
// advances by itself, places unedited curves at their guessed position, shows the edge
// profile of the Digitizer tool and ends with a statistics question. It works on the
// template's elements, which hold the dataset's coordinates while it is open.
class TDigitizeForm : public TBaseForm {
  Q_OBJECT
public:
  // redigFlag: 0 new dataset, -1 re-digitizing, -3 re-digitizing with positional
  // adjustment (two orientation clicks first).
  TDigitizeForm(QWidget* owner, TXRay& dataset, int32_t redigFlag, TDigitizeLinks& links);
  ~TDigitizeForm() override;
  static constexpr int32_t HelpContext = 131;

  TXRay& theXRay() { return xray_; }
  // What is being digitized: xrDigSnake when the element named is a curve, else
  // xrDigPoint; the current landmark or curve (null when the element is not one).
  TElementType DigMode();
  TDigPoint* CurrentPoint();
  TDigSnake* CurrentSnake();
  int32_t RedigFlag() const { return redigFlag_; }

  // A digitized position of the current landmark (aChild: the record picked on, or
  // null), and one of the current curve (intermediate: inserted into its closest
  // segment).
  void AddPoint(double X, double Y, double Z, TRadChild* aChild);
  void AddPointForSnake(double X, double Y, double Z, bool intermediate);
  // Moves the recorded clicks of the dataset's selected landmarks by a matrix.
  void TransformPointList(const TMatrix4d& theMatrix);
  // Applies the element chosen; next and previous element (wrapping around).
  void CBPointsChange();
  void NextButClick();
  void PreviousButClick();
  // Computes the updatable landmarks not clicked in this window.
  void AutoButtonClick();
  // The clicked positions of landmark i of the template, in the order recorded.
  const std::vector<vectord3>& Clicks(size_t i) const { return pointList_.at(i); }
  // The text in front of element i of the element list ("S", "3.", "+." or empty) and
  // whether it is red (else green) and bold.
  struct TElementMark {
    QString text;
    bool red = false;
    bool bold = false;
  };
  TElementMark ElementMark(int index);
  // Coordinates from elsewhere (digitize_form_reference.cpp): the current element from
  // the reference dataset or the template's stored position, every missing landmark of
  // the protocol, the "Auto Digitize..." menu (at most once in 500 ms), the thin-plate
  // spline warp (true when it ran) alone or followed by projection, projection onto the
  // reference object (compatible: only onto surface parts facing the landmark's own
  // surface direction) and relocation on a reference mesh.
  void BitBtnGetRefClick();
  void PopMenuGetRAllClick();
  void AutoDigitizeTPSButClick();
  bool PopMenuDigitizeTPSClick();
  void PopMenuDigitizeTPSandProjectClick();
  void PointsProject(bool compatible);
  void PopMenuDigitizeRefineClick();
  // Runs the close question; true when digitizing ended.
  bool FormCloseQuery();

  // Edge search of the current landmark (digitize_form_profile.cpp).
  double PointEdgeExtent();
  bool PointOrientOnly();
  double PointEdgeAngle(double x, double y);
  int32_t PointTransition();
  int32_t PointLockBias();
  void SetIntensity(const std::vector<double>& values, int32_t p1, int32_t p2, int32_t pc);
  const std::vector<double>& IntensityValues() const { return intensity_; }
  std::array<int32_t, 3> Peaks() const { return {peak1_, peak2_, peakCenter_}; }
  // The profile kind shown (0 brightness, 1 first, 2 second derivative, 3 pixels).
  int32_t BrightEdge = 2;
  QWidget* EdgeDisplay = nullptr;
  // The panel holding EdgeDisplay: window colour while a profile is shown, else button face.
  QWidget* PanelEdge = nullptr;

  // The current curve (digitize_form_curves.cpp): relocated onto the reference object,
  // back to its guessed position, projected, its last or all points deleted.
  void FitSnakeButClick();
  void ResetSnakeButClick();
  void SnakeDropButClick();
  void DeleteSnakePtButClick();
  void DeleteCurrentSnakePoints();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  // Moves the window inside the screen's work area and remembers where it stands.
  void KeepOnScreen();
  void BuildControls();
  void BuildProfileBar(QWidget* panel);
  void BuildSnakePanel(QWidget* panel);
  void BuildReferenceControls(QHBoxLayout* row);
  // Landmarks given positions from elsewhere: each gets one more recorded position, or
  // (replace) that position as its only record.
  void RecordPlaced(const std::vector<std::pair<size_t, vectord3>>& placed, bool replace);
  void AutoLocatePointsClick();
  void Initialize();
  void CBProtocolsChange();
  TXRProtocol* CurrentProtocol();
  int32_t PointIndex(const TDigPoint* p);
  void SetAppearance();
  void CenterOnPoint(TDigPoint& aPoint);
  void CenterOnSnake(TDigSnake& aSnake);
  void SelectSnake(TDigSnake& aSnake);
  void Reposition(double X, double Y);
  void ProceedButClick();
  void UndoButClick();
  void NextPtButClick();
  void DeletePtButClick();
  void DeleteAll(bool protocolOnly);
  void ResetLinkedPoints();
  void SetPointToMean(size_t i);
  void DisplayPaint(QWidget& box);
  void EdgeDisplayPaint(QWidget& box);
  void ShowEdgePanel();
  void ChooseEdgeMode(int32_t tag);
  void ChooseProfile(int32_t tag);
  void HotZoneEdChange();
  void NumPEdKeyPress();
  void NumPointsUDClick(int value);
  void Beep();
  void Repaint();

  TXRay& xray_;
  TXRayType& type_;
  TDigitizeLinks& links_;
  bool nowChanging_ = false;
  bool hasInitialized_ = false;
  bool autoAllFlag_ = true;
  int32_t redigFlag_ = 0;
  std::vector<std::vector<vectord3>> pointList_;
  TFloatPoint firstPoint_{};
  std::unique_ptr<TMovement> aMov1_, aMov2_;
  std::vector<double> intensity_;
  int32_t peak1_ = 0, peak2_ = 0, peakCenter_ = 0;

  QComboBox* CBProtocols = nullptr;
  QComboBox* CBPoints = nullptr;
  QToolButton* AutoButton = nullptr;
  QPushButton* GetRBut = nullptr;
  QPushButton* AutoDigitizeTPSBut = nullptr;
  QMenu* PopupMenuDigitizeTPS = nullptr;
  QTimer* TimerPopup = nullptr;
  TSelDigUpdateDlg* selDigUpdateDlg_ = nullptr;
  QWidget* PanelPoint = nullptr;
  QWidget* Display = nullptr;
  QLabel* LblErrorSize = nullptr;
  QWidget* PanelSnake = nullptr;
  QLineEdit* HotZoneEd = nullptr;
  QSpinBox* HotZoneUD = nullptr;
  QLineEdit* NumPEd = nullptr;
  QSpinBox* NumPointsUD = nullptr;
  QWidget* PanelRedig = nullptr;
  QLabel* RedigLbl = nullptr;
  QToolButton* ToolButtonGraph = nullptr;
  std::array<QToolButton*, 4> edgeButtons_{};
  QMenu* PopupMenuGraph = nullptr;
  QAction* autoAllAction_ = nullptr;
};
