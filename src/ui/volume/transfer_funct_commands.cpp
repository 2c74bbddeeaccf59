// The commands of the histogram window: widgets and their control points, view options,
// applying the function, histograms, automatic thresholds, the window range and the
// transfer-function files.
#include <QAction>
#include <QFileDialog>
#include <algorithm>
#include <filesystem>

#include "framework/program/long_run.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "ui/volume/auto_thresholds.h"
#include "ui/volume/histogram_pane_rules.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/render/transfer_file.h"
#include "volume/render/transfer_widget.h"

namespace {

// The limit is tested before a widget is added: with 99 widgets one more is accepted, with 100 the
// request is refused.
constexpr size_t MaxWidgets = 100;

void Tell(QWidget* owner, const QString& title)
{
  ShowTaskMessage(owner, title, QString(), tdiNone, tcbClose, tcbClose);
}

}  // namespace

// The kind is cast unchecked, so callers must pass a valid TTransferWidgType number; the menu
// passes 0 to 3. The new widget goes to the end of the list and becomes the selection: with three
// widgets present it gets index 3.
void TTransferFunctDlg::AddWidget(int kind)
{
  if (TransferWidgets.size() >= MaxWidgets) {
    Tell(this, QStringLiteral("Cannot create more then %1 widgets.").arg(MaxWidgets));
    return;
  }
  auto widget = std::make_unique<TTransferWidget>();
  widget->kind = TTransferWidgType(kind);
  widget->IniToDefaults();
  TransferWidgets.push_back(std::move(widget));
  selWidgIdx = int32_t(TransferWidgets.size()) - 1;
  UpdateActionsAndMenus();
  RepaintOpenGLUpper();
  AutoApplyStep();
}

// The menu and the Delete key both end here, so a missing selection is quietly ignored. Erasing
// moves the later widgets down by one place, and the selection is cleared so that it does not slip
// onto a neighbour.
void TTransferFunctDlg::DeleteWidget()
{
  if (selWidgIdx < 0 || size_t(selWidgIdx) >= TransferWidgets.size()) return;
  TransferWidgets.erase(TransferWidgets.begin() + selWidgIdx);
  selWidgIdx = -1;
  UpdateActionsAndMenus();
  RepaintOpenGLUpper();
  AutoApplyStep();
}

// The end of the list counts as the front, its start as the back. Rotating moves one widget and
// keeps the others in order: with A, B, C and A selected, to front gives B, C, A and selection 2;
// with C selected, to back gives C, A, B and selection 0.
void TTransferFunctDlg::MoveSelectedWidget(bool toFront)
{
  if (selWidgIdx < 0 || size_t(selWidgIdx) >= TransferWidgets.size()) return;
  const auto at = TransferWidgets.begin() + selWidgIdx;
  if (toFront) {
    std::rotate(at, at + 1, TransferWidgets.end());
    selWidgIdx = int32_t(TransferWidgets.size()) - 1;
  } else {
    std::rotate(TransferWidgets.begin(), at, at + 1);
    selWidgIdx = 0;
  }
  RepaintOpenGLUpper();
  AutoApplyStep();
}

// Only the upper pane is repainted: the widgets stay as they are, so there is nothing to apply to
// the volume.
void TTransferFunctDlg::StepFillOpacity(bool moreTransparent)
{
  WidgetFillOpacity =
      moreTransparent ? MoreTransparent(WidgetFillOpacity) : LessTransparent(WidgetFillOpacity);
  RepaintOpenGLUpper();
}

// Works on the widget under the popup menu, which need not be the selected one. The sub-part
// number tells the point type and its index: 103 is colour point 3, 152 is opacity point 2. The
// command numbers follow the order of the points table in BuildMenus.
void TTransferFunctDlg::ControlPointCommand(int command)
{
  if (popupWidgetIndex < 0 || size_t(popupWidgetIndex) >= TransferWidgets.size()) return;
  TTransferWidget& widget = *TransferWidgets[size_t(popupWidgetIndex)];
  const bool colourPoint = popupSubPart >= 100 && popupSubPart <= 149;
  const bool opacityPoint = popupSubPart >= 150 && popupSubPart <= 199;
  const int32_t colourIdx = popupSubPart - 100, opacityIdx = popupSubPart - 150;
  switch (command) {
    case 0:
      if (colourPoint && size_t(colourIdx) < widget.colors.size())
        EditColour(widget.colors[size_t(colourIdx)]);
      break;
    case 1:
      if (colourPoint) widget.AddColor(colourIdx);
      break;
    case 2:
      if (colourPoint) widget.DeleteColor(colourIdx);
      break;
    case 3:
      if (opacityPoint) widget.AddTrans(opacityIdx);
      break;
    case 4:
      if (opacityPoint) widget.DeleteTrans(opacityIdx);
      break;
    default: return;
  }
  RepaintOpenGLUpper();
  AutoApplyStep();
}

// The flag is the master and the check mark is set from it. Setting the mark does not emit
// triggered, so this method is not entered again.
void TTransferFunctDlg::ToggleView(bool& flag, QAction* action)
{
  flag = !flag;
  action->setChecked(flag);
  RepaintOpenGLUpper();
}

// The lookup table must be refilled before the redraw, or the views would still show the old
// function. Without a selected volume the edits stay in the widgets only.
void TTransferFunctDlg::ApplyFunction()
{
  TRawVolume* volume = SelectedVolume();
  if (!volume) return;
  volume->FillLUT();
  links_.DrawDisplayConditional(dcpTransferFunctionWidgets, 0);
}

void TTransferFunctDlg::RecalcHistogram()
{
  if (TRawVolume* volume = SelectedVolume()) {
    // The counting runs off the calling thread, while the lookup table is filled here once it has
    // ended.
    RunLongProcess(
        [volume](TLongProcessStruct& s) { volume->CalculateHistogramForTransferFunct(s.gauge); },
        {}, {.message = " Calculating histogram... ", .butCaption = "", .offThread = true});
    volume->FillLUT();
  }
  UpdateActionsAndMenus();
  RepaintOpenGLUpper();
  RepaintOpenGLLower();
  links_.UpdateActions();
  links_.DrawDisplayConditional(dcpHistoRecalc, 0);
}

void TTransferFunctDlg::SelectVoxels()
{
  TRawVolume* volume = SelectedVolume();
  if (!volume) return;
  const TTransferWidget* widget = nullptr;
  // A widget that is the only one needs no selection; with two or more the user has to pick one.
  if (selWidgIdx >= 0 && size_t(selWidgIdx) < TransferWidgets.size())
    widget = TransferWidgets[size_t(selWidgIdx)].get();
  else if (TransferWidgets.size() == 1)
    widget = TransferWidgets.front().get();
  if (!widget) {
    Tell(this, QStringLiteral("No transfer function widget has been selected."));
    return;
  }
  // This comes after the widget check, so no labels are added when there is nothing to select by.
  if (!links_.AddLabels(*volume)) return;
  {
    const TWaitCursor wait;
    bool selected = false;
    RunLongProcess(
        [&](TLongProcessStruct& s) {
          selected = volume->SelectVoxelsByTransferWidget(*widget, true, s.gauge);
        },
        {}, {.message = " Selecting voxels... "});
    // Stopped, the labels are as they were.
    if (selected) volume->PushLabels();
    links_.DrawDisplay();
  }
  links_.ShowSegmentation(*volume);
}

// Methods 0 to 3 are the entries of the autos table in BuildMenus: Otsu, entropy primary, entropy
// secondary and both. Any other number also sets both.
void TTransferFunctDlg::AutoThresholds(int method)
{
  TRawVolume* volume = SelectedVolume();
  if (!volume) return;
  {
    const TWaitCursor wait;
    switch (method) {
      case 0: SetOtsuThresholds(*volume); break;
      case 1: SetMaxEntropyThreshold(*volume, 0); break;
      case 2: SetMaxEntropyThreshold(*volume, 1); break;
      default: SetMaxEntropyThresholds(*volume); break;
    }
  }
  RepaintOpenGLUpper();
  RepaintOpenGLLower();
  links_.UpdateActions();
  links_.DrawDisplay();
}

// The share comes in thousandths, so 5 becomes 0.005, which the menu shows as 0.5%. Dividing by
// the integer 1000 would give 0 for each menu entry.
void TTransferFunctDlg::ClipWindow(bool maximum, int permille)
{
  TRawVolume* volume = SelectedVolume();
  if (!volume) return;
  if (maximum)
    volume->HistoClipMax(permille / 1000.0);
  else
    volume->HistoClipMin(permille / 1000.0);
  ApplyMinMaxButClick();
}

void TTransferFunctDlg::TransformVoxels(bool eightBit)
{
  TRawVolume* volume = SelectedVolume();
  if (!volume) return;
  {
    const TWaitCursor wait;
    if (eightBit)
      volume->Convert8Bit();
    else
      volume->ClipVoxels();
  }
  ApplyMinMaxButClick();
}

// Reads the file named by fileName, which the caller must set first. The leading :: picks the free
// function, which this method's own name would hide. Repainting and applying are left to the
// callers.
void TTransferFunctDlg::LoadTransferFunction()
{
  TransferWidgets = ::LoadTransferFunction(fileName);
  SetCaption();
  UpdateActionsAndMenus();
  links_.FunctionFileChanged();
}

// Applies the function whether or not Auto Apply is on, unlike FileOpen.
void TTransferFunctDlg::LoadAndApplyTransferFunction()
{
  LoadTransferFunction();
  RepaintOpenGLUpper();
  ApplyFunction();
}

bool TTransferFunctDlg::WriteToFile(const std::string& name)
{
  // An empty function would leave a file that loads as nothing: the old one is kept.
  if (TransferWidgets.empty()) {
    Tell(this, QStringLiteral("There is no transfer function to save."));
    return false;
  }
  if (!SaveTransferFunction(name, TransferWidgets)) {
    ShowTaskMessage(this, QStringLiteral("The transfer function could not be saved."),
                    QString::fromStdString(name), tdiError, tcbClose, tcbClose);
    return false;
  }
  return true;
}

void TTransferFunctDlg::FileOpen()
{
  OpenDialog->setDirectory(QString::fromStdString(RenderingFolder));
  if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty()) return;
  fileName = OpenDialog->selectedFiles().front().toStdString();
  LoadTransferFunction();
  RepaintOpenGLUpper();
  AutoApplyStep();
}

void TTransferFunctDlg::FileSave()
{
  if (fileName.empty()) {
    FileSaveAs();
    return;
  }
  // With the error code the test does not throw; if it fails, it counts as no such file and the
  // write is tried without a question.
  std::error_code ec;
  if (std::filesystem::exists(fileName, ec) &&
      ShowTaskMessage(
          this,
          QStringLiteral("Transfer Function file exists and will be overwritten. Are you sure?"),
          QString(), tdiNone, TTaskDialogCommonButtons(tcbYes | tcbNo), tcbNo) != mrYes)
    return;
  WriteToFile(fileName);
}

void TTransferFunctDlg::FileSaveAs()
{
  SaveDialog->setDirectory(QString::fromStdString(RenderingFolder));
  if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return;
  const std::string chosen = SaveDialog->selectedFiles().front().toStdString();
  // The new name is taken over only after a successful write, so a failed save leaves fileName and
  // the caption on the previous file.
  if (!WriteToFile(chosen)) return;
  fileName = chosen;
  SetCaption();
  links_.FunctionFileChanged();
}

// Passes on the bare file name without its folder, or an empty name when no file is in use.
void TTransferFunctDlg::SetAsDefault()
{
  const std::string name =
      fileName.empty() ? std::string() : std::filesystem::path(fileName).filename().string();
  links_.SetDefault(name);
}
