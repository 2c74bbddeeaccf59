#pragma once
// "Histogram and Transfer Function": the editor of the program-wide transfer function
// (TransferWidgets) over the selected volume's intensity x gradient histogram, and the
// place where the volume's display window and its two thresholds are set. The upper pane
// shows the 2D histogram with the widgets and the threshold lines, the lower pane the
// voxel-value histogram with the pending window and the thresholds; the bottom bar steps
// and applies the pending window. Both panes are drawn by the renderer the program
// installs (its rendering context, off screen) and picked by colour through it.

#include <functional>
#include <string>

#include "framework/shared_records.h"
#include "framework/widgets/base_form.h"
#include "platform/bitmap.h"
#include "volume/render/draw_change.h"

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class TRawVolume;
class THistogramPane;
class TUpDownButtons;

// View options of the window: program state that starts with these values in every run.
extern bool DrawWidgetOutlinesOnly;
extern bool ShowIntensityHistogram;
extern bool ShowGradientHistogram;
extern bool LogarithmicHistograms;

class TTransferFunctDlg : public TBaseForm {
  Q_OBJECT
public:
  explicit TTransferFunctDlg(QWidget* owner = nullptr);

  // What the window uses of the program.
  struct TLinks {
    std::function<TRawVolume*()> selectedVolume;
    // Runs draw in the program's rendering context on an off-screen target of w x h
    // (viewport set, nothing else) and reads it into picture, top row first. A picking
    // target is linear and unblended. False when it cannot draw.
    std::function<bool(int w, int h, bool picking, const std::function<void()>& draw,
                       Bitmap& picture)>
        render;
    std::function<void()> drawDisplay;
    // Redraws the main display when the change shows in the 3D view.
    std::function<void(TDrawChangeParam change, int32_t extra)> drawDisplayConditional;
    std::function<void()> updateActions;
    // The volume's thresholds changed by a command or the threshold dialog (the views redraw).
    std::function<void()> thresholdsChanged;
    // The window was hidden (closed, Escape or the program's toggle).
    std::function<void()> closed;
    // The file of the transfer function changed (the side panel's lists follow).
    std::function<void()> functionFileChanged;
    // The modal threshold properties of threshold index of the volume; true on OK.
    std::function<bool(TRawVolume& volume, int32_t index)> editThreshold;
    // Makes sure the volume has labels; false when it cannot (the program said why).
    std::function<bool(TRawVolume& volume)> addLabels;
    std::function<void(TRawVolume& volume)> showSegmentation;
    // Stores the name (without folder) of the default transfer function.
    std::function<void(const std::string& name)> setDefault;
  };
  TLinks links;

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
  TRawVolume* SelectedVolume() const
  {
    return links.selectedVolume ? links.selectedVolume() : nullptr;
  }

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
};
