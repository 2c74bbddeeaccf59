#pragma once
// "Segmentation": the selections (labels) of one volume - the current label, its name and
// colour, selection by threshold ranges and by automatic (Otsu) classes, dilation and
// erosion, clearing, inverting, combining two labels, writing values under the selection,
// statistics - and the settings of the interactive segmentation tools, which the main
// window's tools read. Non-modal; the main window allocates the labels before showing it.

#include <cstdint>
#include <string>
#include <vector>

#include "document/patient/record_link.h"
#include "framework/widgets/base_form.h"
#include "ui/volume/segment_form_links.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
class QWidget;
class TRawVolume;

class TSegmentForm : public TBaseForm {
  Q_OBJECT
public:
  // The sticky buttons run the tool actions links gives.
  explicit TSegmentForm(TSegmentFormLinks& links, QWidget* owner = nullptr);

  // The volume being segmented: the main window sets it before showing the window and
  // at every refresh of the Volume page (the window follows the selected volume). Empty
  // once the volume is closed; every command then does nothing.
  TRecordLink<TRawVolume> theVol;
  const TSegmentFormLinks& Links() const { return links_; }

  // Brings every control in line with theVol and the segmentation settings; nothing
  // without a volume or without labels.
  void UpdateContents();

  QComboBox* ActiveSelCB;
  QPushButton* PanelTempColor;
  QPushButton* RenameBut;
  QPushButton* ClearSB;
  QPushButton* InvertSB;
  QTabWidget* PgCtrl;
  QLineEdit* MinThresholdEd;
  QLineEdit* MaxThresholdEd;
  QPushButton* SelectThresholdMinBut;
  QPushButton* ThresholdApplySB;
  QPushButton* SelectThresholdMaxBut;
  QPushButton* FillThresholdsFromIsoBut;
  QPushButton* DilateBut;
  QPushButton* ErodeBut;
  QPushButton* CalcStatsBut;
  QComboBox* ThresholdAutoCB;
  QComboBox* ThresholdAutoClassesCB;
  QPushButton* AutoThresholdApplyBut;
  QListWidget* AutoThresholdsLB;
  QPushButton* AutoSetThresholdPrimaryBut;
  QPushButton* AutoSetThresholdSecondaryBut;
  QSpinBox* BrushXSizeUD;
  QSpinBox* BrushYSizeUD;
  QSpinBox* BrushZSizeUD;
  QButtonGroup* BrushShapeRG;
  QButtonGroup* RGIsoThresholdRG;
  QSlider* RGThresAreaTB[5];
  QButtonGroup* RGThresDirRG[4];
  QSlider* RGGradientLimitTB;
  QButtonGroup* ThresholdGradientAboveBelowRG;
  QSlider* RGStatsKappaTB;
  QSlider* RGStatsWeightPTB;
  QSlider* RGMaxGradientLimitTB;
  QPushButton* PaintBrushStickBut;
  QPushButton* IsoSurfaceStickBut;
  QPushButton* ThresholdStickBut;
  QPushButton* ThreshGradStickBut;
  QPushButton* StatsStickBut;
  QPushButton* GradientStickBut;
  QPushButton* SetValueZeroBut;
  QMenu* PopupMenuSetValue;
  // Runs for 500 ms after the set-value menu closed: a click that closed the menu over
  // its button does not open it again.
  QTimer* TimerPopup;
  QCheckBox* EnableMultipleCB;
  QPushButton* UndoBut;
  QPushButton* DrawerBut;
  QWidget* PCopy;
  QPushButton* TransferToSB;
  QPushButton* TransferFromSB;
  QComboBox* VolLabelsCB;
  QButtonGroup* OperatorRG;

  // The thresholds of the last automatic run, as voxel values.
  const std::vector<int32_t>& AutoThresholds() const { return autoThresholds_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* MakeMainPanel();
  QWidget* MakeDrawer();
  // Puts the tool actions of the program on the sticky buttons.
  void BindToolActions();
  // The button runs the action and follows its enabling (and, when sticky, its check).
  void BindAction(QPushButton* button, QAction* action, bool sticky);
  void FillLabelCombo(QComboBox* combo);
  void Refresh();
  void SelectByThreshold(int tag);
  void ApplyAutoThresholds();
  void SetThresholdFromList(int index);
  void ShowStatistics();
  void Transfer(bool toDrawerLabel);
  void ChooseLabelColour();
  void RenameLabel();
  void SetValues(int type);

  TSegmentFormLinks& links_;
  bool updating_ = false;
  std::vector<int32_t> autoThresholds_;
};
