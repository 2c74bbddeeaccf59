/*
 * Binds the menu action to the checker, captured by reference, so the checker must outlive the
 * registered command.
 */
#include "app/update/update_commands.h"

#include "app/commands/command_host.h"
#include "app/update/update_check.h"

void RegisterUpdateCommands(TCommandRegistry& commands, TUpdateChecker& checker)
{
  commands.Register(ActionId::ActionGetLatestVersion,
                    [&checker] { checker.ActionGetLatestVersionExecute(); });
}
