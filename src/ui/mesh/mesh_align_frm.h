#pragma once
// "Align Meshes": brings the selected object (the source) onto the reference mesh (the
// target) and measures how far apart two meshes are. Four pages: alignment on point
// pairs digitized in the 3D view, automatic alignment in five modes on worker threads,
// joint alignment of the kept pairs, and distance maps with their histogram. A running
// job disables the main window and every control but its own button, which stops it.
// Records are held through links, so a patient closed meanwhile is never touched: the
// job ends and later commands refuse.

#include <QGroupBox>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/patient/record_link.h"
#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"
#include "image/processing/colour_maps.h"
#include "mesh/compare/align_types.h"
#include "ui/mesh/mesh_align_paint.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class TMeshSurface;
class TMovement;
class TMyAlignThread;
class TMeshDistanceRun;
class TQXPatient;
class TRadChild;
class TRadiograph;
class TkzTrackBar;

// A captioned group of radio buttons read as one item index.
class TChoiceGroup : public QGroupBox {
  Q_OBJECT
public:
  TChoiceGroup(const QString& caption, const QStringList& items, int columns, QWidget* owner);
  int ItemIndex() const;
  void SetItemIndex(int index);

Q_SIGNALS:
  void Changed(int index);

private:
  std::vector<QRadioButton*> items_;
};

// What the window asks of the program.
struct TMeshAlignHost {
  std::function<TQXPatient*()> currentPatient;
  std::function<TRadChild*()> referenceObject;
  // An undoable movement of a record, then the windows that show poses follow.
  std::function<void(TMovement&, TRadChild&)> doTheMovement;
  // Scales a record by a factor about its centre as an undoable movement.
  std::function<void(TRadChild&, double)> scaleAnyChild;
  // Takes the mesh's undo step of its coordinates and normals; false when the user
  // would rather not go on without one.
  std::function<bool(TMeshSurface&, const std::string& caption)> takeCoordsUndo;
  std::function<void(const std::string&)> postToConsole;
  std::function<void()> drawDisplay;
  std::function<void()> updateActionsAndMenus;
  // The object-position dialog follows a changed pose.
  std::function<void()> poseChanged;
  // Disables the main window while a job runs (this window stays usable).
  std::function<void(bool)> enableMainWindow;
  // The 3D view's zoom extent, which sizes the pair markers.
  std::function<double()> zoomExtent;
};

// A pair of meshes registered by an automatic alignment: the same points in the
// coordinates of both.
struct TglobalICPStruct {
  bool active = false;
  TRecordLink<TMeshSurface> source, target;
  // Each in its own object's frame (its matrix makes them world points).
  TVd3Array sourcePoints, targetPoints;
  TMatrix4d target2sourceMatrix{};
};

// One mode's settings controls on the automatic page; null where the mode has none.
struct TAutoModeControls {
  TkzTrackBar* overlap = nullptr;
  QLineEdit* threshold = nullptr;
  TChoiceGroup* matching = nullptr;
  TChoiceGroup* accuracy = nullptr;
  QComboBox* nearest = nullptr;
  QLabel* nearestLbl = nullptr;
  TkzTrackBar* iterations = nullptr;
  QCheckBox* excludeOverhang = nullptr;
};

class TMeshAlignFrm : public TBaseForm {
  Q_OBJECT
public:
  explicit TMeshAlignFrm(TMeshAlignHost host, QWidget* owner = nullptr);
  ~TMeshAlignFrm() override;

  // Counters, warnings, kept pairs and the settings page of the mode; nothing while hidden.
  void MyUpdate();
  void SetAlignMode(TMeshAlignMode mode);
  // A viewing ray from the 3D digitizer: the nearer visible hit on source or target
  // becomes the next point of its list.
  void DigitizePoint(const vectord3& origin, const vectord3& direction);
  // The pair points and the lines between pairs, and the points of the kept pairs on
  // their visible meshes, in the 3D view's pass.
  void DrawPointsOGL() const;
  bool JobRunning() const { return jobRunning_; }

  // The callable alignment and distances (scripts): no message, no control changed.
  // Rigid steps of source onto target (null: the reference object when it is a mesh),
  // each applied as an undoable movement with its console line, under the long-operation
  // runner with Stop. Nothing for the cases the rigid run refuses, a pinned source aside,
  // for pointSampling or overlap not positive and matchingOpt or searchExact outside 0..3.
  // overlap is a percentage, hardThreshold millimetres.
  void AlignMeshToMesh(TMeshSurface* target, TMeshSurface* source, bool sourceSelection,
                       bool excludeOverhang, int32_t overlap, double hardThreshold,
                       int32_t matchingOpt, int32_t pointSampling, int32_t searchExact,
                       int32_t iterations);
  // The distances of source's vertices to target with the distance page's options (by
  // vertex index, selected area, overhangs, absolute values), kept as the distance map;
  // the closest-point map under the runner with Stop, which keeps the map there was.
  // Nothing when source is target.
  void ComputeMeshDistances(TMeshSurface& source, TMeshSurface& target);
  // The kept distances into mesh's vertex attributes when they were computed on it and
  // it still has one vertex per distance; false, nothing changed, otherwise.
  bool ApplyDistanceToAttributes(TMeshSurface& mesh);

  // -- controls, by their design names
  QTabWidget* PgCtrl;
  // manual page
  TChoiceGroup* ManualAlignOptionsRG;
  QLabel* MeshPtsLbl;
  QLabel* TargetPtsLbl;
  QPushButton* ClearMeshPtsBut;
  QPushButton* DelLastMeshBut;
  QPushButton* ClearTargetPtsBut;
  QPushButton* DelLastTargetBut;
  QPushButton* ManualClearAllBut;
  QPushButton* ManualAlignBut;
  QCheckBox* AfterClearAll;
  // automatic page
  QComboBox* AlignModeCB;
  QStackedWidget* ModePages;
  std::array<TAutoModeControls, 5> modeControls;
  QCheckBox* AlignUseSelectionCB;
  QCheckBox* AlignScaleSameSizeCB;
  QCheckBox* RobustAlignCB;
  TkzTrackBar* RandomPositionsTB;
  TkzTrackBar* NonRInitialSmoothingTB;
  TkzTrackBar* NonRFinalSmoothingTB;
  TkzTrackBar* NonRRingTB;
  QLabel* NumSelectedVerticesLbl;
  QCheckBox* AutoV2VSelectedOnlyCB;
  QLabel* AlignAutoWarningIm;
  QPushButton* AutoAlignBut;
  QToolButton* ResultsBut;
  QMenu* ResultsMenu;
  QAction* ResultsPopCopyDistances;
  QAction* ResultsPopRetainGlobal;
  QProgressBar* ProgressBar;
  QPushButton* HelpBut;
  // The guard of the pop-up buttons "Results", "Apply" and "Copy": 500 ms, one shot.
  QTimer* TimerPopup = nullptr;
  // global page
  QListWidget* GlobalObjectsLB;
  QMenu* GlobalListMenu;
  TkzTrackBar* GlobalIterTB;
  QPushButton* GlobalAlignBut;
  // distance page
  QPushButton* CalcDistancesBut;
  QCheckBox* ExcludeOverhangCB;
  QCheckBox* DistCurrentSelection;
  QCheckBox* DistanceAbsoluteCB;
  QCheckBox* DistanceVertexByIdxCB;
  QLineEdit* DistRMSDedit;
  QLineEdit* DistAVEedit;
  QLabel* DistResultComplete;
  QLineEdit* HistoMinEd;
  QLineEdit* HistoMaxEd;
  QToolButton* HistoMinEdLeftBut;
  QToolButton* HistoMaxEdRightBut;
  QCheckBox* DistAutoRangeCB;
  QCheckBox* LogAxisHistoCB;
  QComboBox* LUTComboBox;
  QPushButton* FlipBut;
  QToolButton* ApplyDistanceMapToTex;
  QToolButton* CopyClipboardBut;
  QMenu* TextureMenu;
  QAction* TextureWithinLimits;
  QAction* TextureExtendedItem;
  QMenu* MenuCopy;
  QTabWidget* DistMapPageCtrl;
  TDistanceHistogram* PaintBoxHisto;
  TColourBar* PaintBoxLUT;
  QPlainTextEdit* ResultsMemo;

  // -- the distance map's state
  TRecordLink<TMeshSurface> DistanceMesh;
  T1DSingleVector VertexDistances;
  TLutArray DistanceLUT{};
  // The limits (low, high), the bins, the counts below, between, above and without a
  // distance, and the axis of the histogram.
  THistogramData Histo;
  double DistMin = 0, DistMax = 0;
  vectord4 DistAreas{};
  double DistRMSD = 0, DistAverage = 0;
  bool TextureExtended = false;

  // -- alignment results
  TVd3Array theSourcePoints, theTargetPoints;
  T1DSingleVector PairDistances;
  TglobalICPStruct LastICPResult;
  std::vector<TglobalICPStruct> GlobalICPList;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  struct TAlignObjects {
    TMeshSurface* source = nullptr;
    TMeshSurface* target = nullptr;
    TRadiograph* dataset = nullptr;
  };
  // -- shared (mesh_align_frm.cpp)
  void BuildManualPage(QWidget* page);
  void BuildAutoPage(QWidget* page);
  void BuildGlobalPage(QWidget* page);
  void BuildDistancePage(QWidget* page);
  TAlignObjects GetAlignObjects() const;
  // The mode of the chosen list item; the rigid mode when none is chosen.
  TMeshAlignMode CurrentAlignMode() const;
  void DrawKeptPairPoints() const;
  void Refuse(const char* title, const char* text);
  // The checks of a run, in the order the runs share; false after a refusal.
  bool CheckMeshes(const TAlignObjects& o, bool forDistances);
  bool CheckMoved(TRadChild& moved, TRadChild& target, bool dataset);
  bool CheckThreshold(QLineEdit* box, double& value);
  bool CheckOverhang(QCheckBox* box, const TMeshSurface& target);
  void StartJob(QPushButton* button, const char* caption, int steps);
  void EndJob(QPushButton* button, const char* caption);
  void SetControlsEnabled(bool enable);
  // Lets the message loop run until done() answers true, looking every 5 ms.
  void PumpUntil(const std::function<bool()>& done);
  void UpdateWarning(const TAlignObjects& o);

  // -- automatic runs (mesh_align_auto.cpp)
  void AutoAlignButClick();
  TAlignStepSettings ModeSettings(TMeshAlignMode mode, int32_t samples) const;
  // Runs one step to its end (letting the message loop run meanwhile with pumpMessages);
  // a step not stopped leaves its pair distances.
  TAlignStepResult RunStep(TMyAlignThread& thread, bool pumpMessages);
  void ApplyStep(TRadChild& moved, const TMatrix4d& matrix);
  void PostStepLine(int32_t count, const TAlignStepResult& r);
  void RunRigidAlignment();
  void RunNonRigidAlignment();
  void RunVertexToVertexAlignment();
  void RunIsoPointsAlignment();
  void RunDatasetAlignment();
  void RecordPair(TMeshSurface& source, TMeshSurface& target, const TVd3Array& points);
  void CopyPairDistances();

  // -- point pairs and kept pairs (mesh_align_pairs.cpp)
  void ManualAlignButClick();
  void ResultsPopRetainGlobalClick();
  void RefreshGlobalList();
  void GlobalMenuClick(int tag);
  void GlobalListDeleteSelClick();
  void GlobalListDeleteAllClick();
  void GlobalAlignButClick();

  // -- distance maps (mesh_align_distance.cpp)
  void CalcDistancesButClick();
  void CalcMeshDistances(TMeshSurface& source, TMeshSurface& target, bool continueFlag);
  void UpdateDistanceStatistics();
  void BuildDistanceHistogram();
  void FillLUTList();
  void LUTComboBoxChange();
  void FlipButClick();
  void LimitsEntered();
  void ExtendLimit(bool toMinimum);
  void AutoRangeClick();
  void TextureApplyTex();
  void SetDistanceAsAttribute();
  void CopyVertexDistances();
  void CopyResults();
  void CopyColourMap();
  void ShowLimit(QLineEdit* box, double value);

  TMeshAlignHost host_;
  bool jobRunning_ = false;
  bool jobOpen_ = false;  // between StartJob and EndJob
  TMyAlignThread* alignThread_ = nullptr;
  TMeshDistanceRun* distanceRun_ = nullptr;
  TColourMapItemDelegate* colourMapItems_ = nullptr;
};
