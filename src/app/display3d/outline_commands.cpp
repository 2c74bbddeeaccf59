/*
 * Binds the Area Select commands to the outline that they share through AreaOutline and
 * PreviousAreaOutline. Clearing and recalling only swap points and redraw, while the select
 * commands hand the outline's use to the view.
 */
#include "app/display3d/outline_commands.h"

#include "app/commands/command_host.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/view3d.h"
#include "app/state/action_catalogue.h"

void RegisterOutlineCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view)
{
  RegisterToggle(commands, window, ActionId::ActionAreaTriVertToggle, OutlineSelectsVertices,
                 false);
  commands.Register(ActionId::ActionAreaSelectClear, [&window] {
    // An empty outline is not kept, so clearing twice does not lose the previous one.
    if (!AreaOutline.empty()) PreviousAreaOutline = AreaOutline;
    AreaOutline.clear();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionAreaSelectPrevious, [&window] {
    AreaOutline = PreviousAreaOutline;
    window.DrawDisplay();
  });
  // The action's tag picks the side and the deed: 0 select inside, 1 deselect inside,
  // 2 select outside, 3 deselect outside.
  for (ActionId id : {ActionId::ActionAreaSelectInside, ActionId::ActionAreaDeselectInside,
                      ActionId::ActionAreaSelectOutside}) {
    const int32_t tag = ActionEntry(id).tag;
    commands.Register(id, [&view, tag] {
      const int32_t inOut = tag <= 1 ? 1 : -1;
      // Deselecting is passed on as a Shift key: tag 1 gives Shift and 1, tag 2 gives no key and
      // -1.
      const Qt::KeyboardModifiers keys = tag == 1 || tag == 3 ? Qt::ShiftModifier : Qt::NoModifier;
      view.SegmentOutlineAreaSelect(keys, 0, 0, inOut);
    });
  }
}
