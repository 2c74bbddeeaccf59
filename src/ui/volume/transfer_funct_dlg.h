#pragma once
// "Histogram and Transfer Function": the editor of the program-wide transfer function
// (TransferWidgets) over the selected volume's intensity x gradient histogram, and the
// place where the volume's display window and its two thresholds are set. The upper pane
// shows the 2D histogram with the widgets and the threshold lines, the lower pane the
// voxel-value histogram with the pending window and the thresholds; the bottom bar steps
// and applies the pending window. Both panes are drawn through the links the window is
// made with (the program's rendering context, off screen) and picked by colour through
// them.

#include <cstdint>
#include <string>

#include "framework/shared_records.h"
#include "framework/widgets/base_form.h"
#include "ui/volume/transfer_funct_links.h"

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class TRawVolume;
class THistogramPane;
class TPendingWindowBar;
class TUpDownButtons;

// View options of the window: program state that starts with these values in every run.
extern bool DrawWidgetOutlinesOnly;
extern bool ShowIntensityHistogram;
extern bool ShowGradientHistogram;
extern bool LogarithmicHistograms;

class TTransferFunctDlg : public TBaseForm {
  Q_OBJECT
public:
  TTransferFunctDlg(TTransferFunctLinks& links, QWidget* owner = nullptr);

  const TTransferFunctLinks& Links() const { return links_; }

  // Refreshes actions, bottom bar and both panes when visible.
  void UpdateData();
  void UpdateActionsAndMenus();
  void SetPanelHeight(int h);
  int PanelHeight() const;

  // Replaces TransferWidgets by the function of fileName and applies it to the selected
  // volume whatever the Auto Apply state.
  void LoadAndApplyTransferFunction();
  void LoadTransferFunction();
  // The whole list as the file name, complete or not at all; false (the file as it was)
  // when the write fails or the list is empty.
  bool WriteToFile(const std::string& name);

  // Once the program's renderer is ready, at the first paint or pick: logged.
  void SetupOpenGL();
  void RepaintOpenGLUpper();
  void RepaintOpenGLLower();
  // The pick code under the pane pixel (X, Y); 0 when nothing or no renderer.
  int32_t SelectPaintUpper(int X, int Y);
  int32_t SelectPaintLower(int X, int Y);

  // Mouse in the panes (pane pixels from the top-left corner).
  void UpperMouseMove(int X, int Y, const QPoint& global);
  void UpperMouseDown(Qt::MouseButton button, int X, int Y, const QPoint& global);
  void UpperMouseUp();
  void LowerMouseMove(int X, int Y);
  void LowerMouseDown(Qt::MouseButton button, int X, int Y);
  void LowerMouseUp();
  // The up-down of the pending window's bound (maxBound) stepped by step.
  void WinMinMaxUDClick(bool maxBound, int step);
  // The pending window becomes the volume's window; histograms and tables recomputed.
  void ApplyMinMaxButClick();

  std::string fileName;
  int32_t curWidgIdx = 0;
  int32_t selWidgIdx = -1;
  int32_t lastPx = 0, lastPy = 0;
  bool paneMouseDown = false;
  int32_t popupWidgetIndex = 0, popupSubPart = 0;

  THistogramPane* OpenGLPBUpper;
  THistogramPane* OpenGLPBLower;
  QSplitter* Splitter1;
  TPendingWindowBar* PanelBottomLbls;
  QLabel *GlobalMinLbl, *GlobalMaxLbl, *WinMinLbl, *WinMaxLbl;
  TUpDownButtons *WinMinUD, *WinMaxUD;
  QPushButton* ApplyMinMaxBut;
  QMenu *PopupMenuMultiColor, *PopupMenuMultiAlpha;
  QFileDialog *OpenDialog, *SaveDialog;
  QAction *ActionFileOpen, *ActionFileSave, *ActionFileSaveAs, *ActionFileClose;
  QAction *ActionWidgAdd0, *ActionWidgAdd1, *ActionWidgAdd2, *ActionWidgAdd3;
  QAction *ActionWidgDelete, *ActionBringToFront, *ActionSendToBack, *ActionSelectVoxels;
  QAction *ActionOptionsOutlineOnly, *ActionViewIntHisto, *ActionViewGradHisto, *ActionViewLogHisto;
  QAction *ActionOptionsAutoApply, *ActionApplyFunction, *ActionOptionsSetDefault,
      *ActionRecalcHisto;
  QAction *ActionThresholdsAutoOtsu, *ActionThresholdsAutoMaxE1, *ActionThresholdsAutoMaxE2,
      *ActionThresholdsAutoMaxEBoth;
  QAction *ActionWinClipVoxels, *ActionConvert8Bit;
  QAction *ActionWidgetTransIncrease, *ActionWidgetTransDecrease;
  QAction *ActionMultiChangeColor, *ActionMultiAddColor, *ActionMultiDeleteColor,
      *ActionMultiAddTrans, *ActionMultiDeleteTrans;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // The volume the window works on, or null.
  TRawVolume* SelectedVolume() const { return links_.SelectedVolume(); }

  void BuildMenus();
  QWidget* BuildBottomBar();
  void SetCaption();
  void AutoApplyStep();
  void ShowPendingWindow();
  // The shared colour dialog on colour; unchanged when cancelled.
  static void EditColour(tagRGBTRIPLE& colour);
  void AfterThresholdDialog(TRawVolume& volume, int32_t code);
  // Widget commands.
  void AddWidget(int kind);
  void DeleteWidget();
  void MoveSelectedWidget(bool toFront);
  void ControlPointCommand(int command);
  void StepFillOpacity(bool moreTransparent);
  void ToggleView(bool& flag, QAction* action);
  void ApplyFunction();
  void RecalcHistogram();
  void SelectVoxels();
  // Automatic thresholds (0 Otsu, 1 primary, 2 secondary, 3 both by maximum entropy).
  void AutoThresholds(int method);
  void ClipWindow(bool maximum, int permille);
  void TransformVoxels(bool eightBit);
  void FileOpen();
  void FileSave();
  void FileSaveAs();
  void SetAsDefault();

  TTransferFunctLinks& links_;
  bool FNeedSetup = true;
};
