#pragma once
// "Semilandmarks and Thin Plate Spline Warping": chooses a sliding group of the current
// dataset (the template's groups or the window's own custom group), edits the custom
// group point by point, slides and projects semilandmarks once or repeatedly, randomizes
// and repeats to look for the global minimum, reads bending energy and Procrustes
// distance, and warps the dataset from the reference by thin-plate spline. The solves of
// a run leave the user-interface thread; Stop ends a run within a step. Every change of
// coordinates is one undo step of the current record.

#include <atomic>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "stats/warp/warp_run.h"
#include "stats/widgets/warp/warp_host.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QProgressBar;
class QPainter;
class QPushButton;
class QRect;
class QSlider;
class QTabWidget;
class QToolButton;
class QWidget;
class QAction;
class QButtonGroup;
class QGroupBox;
class TMovement;
class TXRSlidingGroup;

class TWarpTPSForm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 237;

  explicit TWarpTPSForm(TWarpHost host, QWidget* owner = nullptr);
  ~TWarpTPSForm() override;

  // Refills the lists from the current record; nothing while hidden unless always.
  void MyUpdate(bool always);
  // Re-shows the chosen group (point list and selection echo).
  void RepaintPoints();
  // The custom group when it is the chosen entry; null otherwise.
  TXRSlidingGroup* SlidingGroup();
  // Visible, "Interactive Warping" ticked and "Warp" enabled.
  bool InterWarpActive() const;
  void DoMatchTPS();
  // With a Sender (the slider) WarpAmount follows the slider; then, while "Interactive
  // Warping" is ticked, the match and a redraw.
  void WarpAmountTBChange(QObject* Sender);
  // Applies sliding type aType to the selected points of aSlidG (4 removes them).
  void SetSlidingType(TXRSlidingGroup& aSlidG, int32_t aType);
  // A run is under way.
  bool Running() const { return running_; }

  QComboBox* SlidingGroupsCB;
  QListWidget* PointsLB;
  QGroupBox* SlidingRG;
  QButtonGroup* SlidingTypes;
  QComboBox* SlidingCurvesCB;
  QTabWidget* PgCtrl;
  QComboBox* IterateNumCB;
  QComboBox* IterateRndNumCB;
  QCheckBox* ApplyToAllCB;
  QCheckBox* CreateDatasetsCB;
  QButtonGroup* MinimizeRG;
  QComboBox* SlidingStepCB;
  QButtonGroup* SlidingSurfaceRG;
  QCheckBox* InterWarp;
  QSlider* WarpAmountTB;
  QProgressBar* ProgressBar1;
  QPushButton* StopBut;
  QPushButton *SlideBut, *ProjectBut, *RepeatBut, *RndRepeatBut, *RandomizeBut, *ProjectWarpBut,
      *ProjectBut2, *MatchTPSBut, *BendingBut, *NormBendingBut, *ProcrustesBut, *HelpBut;
  QToolButton* DrawerHandle;
  QWidget* DetailsPanel;
  QAction *ActionSlide, *ActionProject, *ActionRepeatSlideProject, *ActionRndRepeat,
      *ActionRandomize, *ActionProjectWarp, *ActionSelectAll, *ActionSelectInverse,
      *ActionRepeatSlideProjectAll;
  std::vector<QAction*> ActionSel;  // "&Fixed" .. "&Ignored", Tag 0..4
  QPushButton* CopyAttributesBut;

protected:
  void changeEvent(QEvent* event) override;

private:
  void BuildControls();
  TXRSlidingGroup* ChosenGroup();
  TWarpTarget Target();
  // The groups of "Apply to all groups" (every entry but the custom group).
  std::vector<TXRSlidingGroup*> TemplateGroups();
  void SlidingGroupsCBChange();
  void SelectionEcho();
  // One line of the point list: white, a selected line filled and framed in pale blue, the
  // point's sliding type in the chosen group as an icon at the left edge, its name after it.
  void DrawPointLine(QPainter& canvas, int index, const QRect& rect, bool selected);
  void SlidingRGClick();
  void SlidingCurvesCBChange();
  void SelectByType(int32_t type);
  void CopyAttributesFrom(TXRSlidingGroup& source);
  void SlideProjectRepeatEntry(warpExecMode mode);
  // Repeat on every dataset of the current patient in turn, each made the selected
  // record first; a stop ends the sequence.
  void RepeatSlideProjectAll();
  void StopButClick();
  // Runs change as one undo step of the current record, then redraws.
  template <class Change>
  void RecordedStep(Change change);
  void DoProjectTPS_Entry();
  void DoRandomize_Entry();
  void ProjectWarpClick();
  void Readout(int32_t option);
  void SetRunLocked(bool locked);
  void SliderAction(int action);
  void EndSliderDrag();

  TWarpHost host_;
  std::unique_ptr<TXRSlidingGroup> CustomSlidingGroup;
  std::vector<QWidget*> runLocked_;
  bool WarpFilling = false;
  bool running_ = false;
  bool activeInRun_ = false;
  std::stop_source stop_;
  std::atomic<bool> cancel_{false};
  // The wait cursor from a stop request until the run has ended.
  std::optional<TWaitCursor> stopping_;
  bool SliderDragActive = false;
  std::unique_ptr<TMovement> SliderDragMovement;
};
