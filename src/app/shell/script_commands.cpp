/*
 * Binds ten consecutive action ids to script pages 0 to 9; the page count is checked at each run,
 * not when the commands are registered.
 */
#include "app/shell/script_commands.h"

#include "app/commands/command_host.h"
#include "app/shell/shell_links.h"

namespace {

void RunScriptPage(int page)
{
  TScriptLink& scripts = ScriptLink();
  if (page < scripts.PageCount()) scripts.RunPage(page);
}

}  // namespace

void RegisterScriptCommands(TCommandRegistry& commands)
{
  for (int page = 0; page < 10; ++page)
    commands.Register(ActionAfter(ActionId::ActionRunScript0, page),
                      [page] { RunScriptPage(page); });
}
