/*
 * Connects actions to work on the selected volume: its segmentation, saving its slices, its
 * adaptive threshold levels and the transfer function window. Handlers that need a volume look it
 * up again each time they run and do nothing without one. For segmentation the labels come first,
 * then the form is made or reused, and the redraw comes last. The handlers keep references to the
 * window, the links, the dialog and the caller's form pointer, so these must live as long as the
 * registered commands can run.
 */
#include "app/objects/volume_window_commands.h"

#include <QAction>
#include <QTabWidget>
#include <memory>

#include "app/commands/command_host.h"
#include "app/settings/window_positions.h"
#include "framework/widgets/task_message.h"
#include "ui/volume/segment_form.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "ui/volume/volume_save_stack_form.h"
#include "volume/record/raw_volume.h"
#include "volume/render/local_thresholds.h"

namespace {

TRawVolume* SelectedVolume(TCommandContext& window)
{
  // The selected record may be of another kind; the cast turns that into null, so callers test one
  // pointer for both "nothing selected" and "not a volume".
  return dynamic_cast<TRawVolume*>(SelectedRecord(window));
}

// The segmentation window's page of each label tool: the paintbrush and the five seeds.
const char* ToolPage(int32_t tool)
{
  // These are object names that ShowSegmentationForTool looks up below PgCtrl, so they must stay
  // equal to the names the form gives its pages.
  switch (tool) {
    case 14: return "TabManual";
    case 15: return "TabRegionGThresh";
    case 16: return "TabRegionGThreshGrad";
    case 17: return "TabRegionGStat";
    case 18: return "TabRegionGSurface";
    case 19: return "TabMaxGrad";
    default: return nullptr;
  }
}

constexpr int32_t kLabelBrushTool = 14;
constexpr int32_t kAreaSelectTool = 20;

void ShowSegmentation(TCommandContext& window, TSegmentFormLinks& links,
                      TSegmentForm*& segmentation, TRawVolume& volume)
{
  // Read before the form is made: afterwards the pointer is no longer null and the centring below
  // could not tell a first showing.
  const bool first = !segmentation;
  if (first) segmentation = CreateForm<TSegmentForm>(links, window.DialogParent());
  // One form serves every volume, so the new one is set before show and UpdateContents run.
  segmentation->theVol = &volume;
  segmentation->show();
  // The first showing stands centred on the main window; later ones keep where the user put it.
  if (first) segmentation->CenterInOwner();
  segmentation->raise();
  segmentation->UpdateContents();
}

}  // namespace

bool AddVolSegmentation(TCommandContext& window)
{
  TRawVolume* volume = SelectedVolume(window);
  if (!volume) return false;
  // Existing labels are kept, so repeated calls neither allocate again nor repeat the console
  // line.
  if (volume->HasLabels) return true;
  if (!volume->AddLabels()) {
    ShowTaskMessage(window.DialogParent(),
                    QStringLiteral("Could not allocate memory for segmentation of volume"),
                    QString(), tdiError, tcbClose, tcbClose);
    return false;
  }
  window.PostToConsole("Memory for segmentation of volume allocated.", 0);
  window.UpdateActionsAndMenus();
  window.UpdateIconArea();
  return true;
}

bool ShowSegmentationForTool(TCommandContext& window, TSegmentFormLinks& links,
                             TSegmentForm*& segmentation, int32_t tool)
{
  TRawVolume* volume = SelectedVolume(window);
  if (!volume || tool < kLabelBrushTool || tool > kAreaSelectTool) return true;
  if (!AddVolSegmentation(window)) return false;
  ShowSegmentation(window, links, segmentation, *volume);
  // Area Select has no page name, and findChild gives null for a name it does not find; either way
  // the window stays on its current page.
  if (const char* page = ToolPage(tool))
    if (auto* sheet = segmentation->PgCtrl->findChild<QWidget*>(QLatin1String(page)))
      segmentation->PgCtrl->setCurrentWidget(sheet);
  window.DrawDisplay();
  return true;
}

void KeepTransferFunctionPlace(const TTransferFunctDlg& dialog)
{
  // geometry() leaves out the window frame, and setGeometry takes the same kind of rectangle, so
  // hiding and showing again does not shift the window by the frame's size.
  const QRect g = dialog.geometry();
  ToolWindowPositions.transferFunction = {g.left(), g.top(), g.width(), g.height()};
  ToolWindowPositions.transferFunctionSplit = dialog.PanelHeight();
}

void RegisterTransferFunctionCommand(TCommandRegistry& commands, TTransferFunctDlg& dialog)
{
  QAction& show = commands.Action(ActionId::ActionVTransferFunctDlg);
  show.setCheckable(true);
  commands.Register(ActionId::ActionVTransferFunctDlg, [&dialog, &show] {
    if (dialog.isVisible()) {
      KeepTransferFunctionPlace(dialog);
      dialog.hide();
    } else {
      const TWindowRect& r = ToolWindowPositions.transferFunction;
      dialog.setGeometry(r.left, r.top, r.width, r.height);
      dialog.show();
      dialog.SetPanelHeight(ToolWindowPositions.transferFunctionSplit);
      dialog.raise();
    }
    // Qt has already toggled the checkable action by the time it triggers; setting the mark from
    // the real visibility keeps the two in step.
    show.setChecked(dialog.isVisible());
  });
}

void RegisterVolumeWindowCommands(TCommandRegistry& commands, TCommandContext& window,
                                  TSegmentFormLinks& links, TSegmentForm*& segmentation)
{
  commands.Register(ActionId::ActionVolSegmentation, [&window, &links, &segmentation] {
    TRawVolume* volume = SelectedVolume(window);
    if (!volume || !AddVolSegmentation(window)) return;
    ShowSegmentation(window, links, segmentation, *volume);
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  // "Save Image Stack..." keeps its dialog, made at the first use.
  auto stackForm = std::make_shared<TVolumeSaveStackForm*>(nullptr);
  QAction& saveStack = commands.Action(ActionId::ActionVolSaveImageStack);
  saveStack.setToolTip(QStringLiteral("Save Volume as an Image Stack"));
  saveStack.setStatusTip(
      QStringLiteral("Save the Z slices of the volume as a stack of images. Specify a folder for saving."));
  // The handler's copy of the shared pointer keeps the dialog's slot alive after this function
  // returns, so the dialog is found again at the next use.
  commands.Register(ActionId::ActionVolSaveImageStack, [&window, stackForm] {
    TRawVolume* volume = SelectedVolume(window);
    if (!volume) return;
    if (!*stackForm) *stackForm = CreateForm<TVolumeSaveStackForm>(window.DialogParent());
    TVolumeSaveStackForm& dialog = **stackForm;
    dialog.theVolume = volume;
    dialog.exec();
    // The dialog outlives this call but the volume may not, so no pointer to it is kept.
    dialog.theVolume = nullptr;
  });
}

void RegisterAdaptiveLevelCommands(TCommandRegistry& commands, TCommandContext& window)
{
  // The handler takes change by value, because the lambdas passed in are gone once registration
  // ends.
  const auto onVolume = [&commands, &window](ActionId id, auto change) {
    commands.Register(id, [&window, change] {
      if (TRawVolume* volume = SelectedVolume(window)) {
        change(*volume);
        window.DrawDisplay();
      }
    });
  };
  onVolume(ActionId::ActionVolAIsoDeleteLast, [](TRawVolume& v) { v.DeleteLastLocalThreshold(); });
  onVolume(ActionId::ActionVolAIsoDeleteAll, [](TRawVolume& v) { v.ResetLocalThresholds(true); });
  for (ActionId id : {ActionId::ActionVolAIsoSetToPri, ActionId::ActionVolAIsoSetToSec}) {
    const int32_t which = ActionEntry(id).tag;
    onVolume(id, [which](TRawVolume& v) { v.SetLocalThresholds(which); });
  }
  QAction& markers = commands.Action(ActionId::ActionVolShowAdaptMarkers);
  markers.setCheckable(true);
  markers.setChecked(ShowAdaptiveMarkers);
  commands.Register(ActionId::ActionVolShowAdaptMarkers, [&window, &markers] {
    // Needs no volume: the switch is global, and isChecked() already gives the state after the
    // click.
    ShowAdaptiveMarkers = markers.isChecked();
    window.DrawDisplay();
  });
}
