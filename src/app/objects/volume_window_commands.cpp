#include "app/objects/volume_window_commands.h"

#include <QAction>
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
  return dynamic_cast<TRawVolume*>(SelectedRecord(window));
}

}  // namespace

void KeepTransferFunctionPlace(const TTransferFunctDlg& dialog)
{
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
    show.setChecked(dialog.isVisible());
  });
}

void RegisterVolumeWindowCommands(TCommandRegistry& commands, TCommandContext& window,
                                  TSegmentFormLinks& links, TSegmentForm*& segmentation)
{
  commands.Register(ActionId::ActionVolSegmentation, [&window, &links, &segmentation] {
    TRawVolume* volume = SelectedVolume(window);
    if (!volume) return;
    if (!volume->HasLabels && !volume->AddLabels()) {
      ShowTaskMessage(window.DialogParent(),
                      QStringLiteral("Not enough memory for the selections of this volume."),
                      QString(), tdiError, tcbClose, tcbClose);
      return;
    }
    if (!segmentation) segmentation = new TSegmentForm(links, window.DialogParent());
    segmentation->theVol = volume;
    segmentation->show();
    segmentation->raise();
    segmentation->UpdateContents();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  // "Save Image Stack..." keeps its dialog, made at the first use.
  auto stackForm = std::make_shared<TVolumeSaveStackForm*>(nullptr);
  commands.Register(ActionId::ActionVolSaveImageStack, [&window, stackForm] {
    TRawVolume* volume = SelectedVolume(window);
    if (!volume) return;
    if (!*stackForm) *stackForm = new TVolumeSaveStackForm(window.DialogParent());
    TVolumeSaveStackForm& dialog = **stackForm;
    dialog.theVolume = volume;
    dialog.exec();
    dialog.theVolume = nullptr;
  });
}

void RegisterAdaptiveLevelCommands(TCommandRegistry& commands, TCommandContext& window)
{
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
    ShowAdaptiveMarkers = markers.isChecked();
    window.DrawDisplay();
  });
}
