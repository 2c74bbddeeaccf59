/*
 * Registers commands that change a record, an image or the pivot directly and then refresh what
 * shows it. Handlers that alter state themselves call the window's refreshes, while the reset and
 * pivot commands rely on the functions of object_placement, which redraw on their own. Selections
 * are looked up when a command runs, so a missing one ends the handler quietly.
 */
#include "app/commands/tracing/placement_commands.h"

#include <QAction>

#include "app/commands/command_host.h"
#include "app/commands/tracing/object_placement.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "image/record/raw_image.h"

void RegisterPlacementCommands(TCommandRegistry& commands, TCommandContext& window)
{
  TOpenPatients& open = window.OpenPatients();
  commands.Register(ActionId::ActionObjectPin, [&window] {
    TRadChild* selected = SelectedRecord(window);
    if (!selected) return;
    selected->pinned = !selected->pinned;
    window.UpdateIconArea();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionImageUndoRedo, [&window, &open] {
    auto* image = open.CurrentPatient
                      ? dynamic_cast<TRawImage*>(open.CurrentPatient->GetSelectedImage())
                      : nullptr;
    // Null for no patient, no selected image, or an image that isn't a TRawImage.
    if (!image) return;
    image->ImageFromUndo();
    window.UpdateIconArea();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionMoveReset, [&window, &open] {
    TRadChild* selected = SelectedRecord(window);
    if (!open.CurrentPatient) return;
    // SetZero ignores a null record, but the flag is computed first and so needs its own null
    // check. For an image record it keeps the scale.
    SetZero(open, selected, selected && selected->IsImageRecord());
  });
  commands.Register(ActionId::ActionAlignTracing, [&commands, &window, &open] {
    if (!open.CurrentRadiograph) return;
    open.CurrentRadiograph->AlignTracing();
    window.UpdateActionsAndMenus();
    QAction& digitizer = commands.Action(ActionId::ActionDig);
    // Enabled is tested after the refresh above, and the digitizer starts only if it is both
    // registered and enabled.
    if (commands.Has(ActionId::ActionDig) && digitizer.isEnabled()) digitizer.trigger();
  });
  commands.Register(ActionId::ActionPivotReset, [] { PivotReset(); });
  // Tag 0 takes over the rotation and position; tag 1 below also sets PivotPoint to the clip
  // centre.
  commands.Register(ActionId::ActionPivotAlignObject, [&open] { PivotAlignObject(open, 0); });
  commands.Register(ActionId::ActionPivotAlignObjectCenter, [&open] { PivotAlignObject(open, 1); });
  RegisterSetting(
      commands, window, ActionId::ActionSnapMovements,
      [] { ViewSettings.snapMovements = !ViewSettings.snapMovements; }, false);
}
