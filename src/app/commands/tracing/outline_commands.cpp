/*
 * Registers the outline tool's commands over two shared outlines, the current one and the one
 * before it.
 */
#include "app/commands/tracing/outline_commands.h"

#include "app/commands/command_host.h"
#include "app/commands/tracing/tracing_state.h"

void RegisterOutlineCommands(TCommandRegistry& commands, TCommandContext& window)
{
  RegisterToggle(commands, window, ActionId::ActionAreaTriVertToggle, OutlineSelectsVertices,
                 false);
  commands.Register(ActionId::ActionAreaSelectClear, [&window] {
    // Clearing twice in a row must not replace the remembered outline with an empty one.
    if (!AreaOutline.empty()) PreviousAreaOutline = AreaOutline;
    AreaOutline.clear();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionAreaSelectPrevious, [&window] {
    AreaOutline = PreviousAreaOutline;
    window.DrawDisplay();
  });
}
