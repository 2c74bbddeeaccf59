/*
 * Deletes a volume's labels, switches between label undo and multiple selection, and shows or
 * hides labels, with the actions for each. The two functions that lose labels or undo go ahead
 * only after a yes from the caller's question callback. Handlers find the selected volume when
 * triggered, then update the actions and redraw, so that check marks and enabled states follow the
 * volume.
 */
#include "app/objects/volume_labels.h"

#include <QAction>

#include "app/commands/command_host.h"
#include "app/state/action_rules.h"
#include "volume/render/volume_render_settings.h"

#include "framework/program/services.h"
#include "volume/record/raw_volume.h"

bool DeleteVolumeLabels(TRawVolume& aVol, const TVolumeQuestions& ask)
{
  // A missing callback counts as a no, so nothing is deleted without an answer.
  if (!ask.ask ||
      !ask.ask("This will delete all Segmentation information.\r\n\r\nNo Undo is available. Are "
               "you sure?",
               ""))
    return false;
  aVol.DeleteLabels();
  // Reset along with the labels, since an object number left here would refer to labels that are
  // gone.
  aVol.renderingObject = 0;
  MainServices().PostToConsole("Segmentation data deleted.", 0, -1);
  return true;
}

bool ToggleVolumeMultiSelection(TRawVolume& aVol, const TVolumeQuestions& ask)
{
  // Read once, so that the question and the switch agree: with undo on, the first question is
  // asked and a yes calls SetUndoMode(false).
  const bool undoOn = aVol.undoSegMode;
  const char* const question = undoOn ? "Disable Undo during volume segmentation?"
                                      : "Delete other segmentation selections?";
  const char* const text =
      undoOn ? "This will allow multiple selections but the undo function will not be available"
             : "This will delete all other selections except the active one and will enable the "
               "undo function";
  if (!ask.ask || !ask.ask(question, text)) return false;
  aVol.SetUndoMode(!undoOn);
  return true;
}

void RegisterVolumeLabelCommands(TCommandRegistry& commands, TCommandContext& window,
                                 const TVolumeQuestions& questions)
{
  const auto volume = [&window] { return dynamic_cast<TRawVolume*>(SelectedRecord(window)); };
  commands.AddRuleInputs([volume](TActionInputs& inputs) {
    const TRawVolume* v = volume();
    inputs.selectedVolumeHasLabels = v && v->HasLabels;
  });
  QAction& clear = commands.Action(ActionId::ActionVolDeleteLabels);
  clear.setToolTip(QStringLiteral("Clear Segmentation Data"));
  clear.setStatusTip(QStringLiteral("Delete all segmentation data and free memory."));
  // questions is captured by value, so each handler keeps its own copy after registration returns.
  commands.Register(ActionId::ActionVolDeleteLabels, [&window, volume, questions] {
    TRawVolume* v = volume();
    if (!v || !DeleteVolumeLabels(*v, questions)) return;
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  });
  QAction* show = &commands.Action(ActionId::ActionVolShowLbls);
  show->setCheckable(true);
  // Starts the check mark equal to the global setting; from then on the handler copies the check
  // into the setting.
  show->setChecked(ShowVolumeLabels);
  commands.Register(ActionId::ActionVolShowLbls, [&window, show] {
    ShowVolumeLabels = show->isChecked();
    window.DrawDisplay();
  });
  QAction* multi = &commands.Action(ActionId::ActionVolMultiSelToggle);
  multi->setCheckable(true);
  // A checkable QAction has already flipped its check when it triggers, so after a no the mark
  // would be wrong unless it were set again from the volume. Without a volume it ends unchecked.
  commands.Register(ActionId::ActionVolMultiSelToggle, [&window, volume, questions, multi] {
    TRawVolume* v = volume();
    if (v) ToggleVolumeMultiSelection(*v, questions);
    // The check tells whether several labels may be selected, whatever was answered.
    multi->setChecked(v && !v->undoSegMode);
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
}
