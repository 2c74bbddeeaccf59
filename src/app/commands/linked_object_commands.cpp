#include "app/commands/linked_object_commands.h"

#include "app/commands/command_host.h"

void RegisterLinkedObjectCommands(TCommandRegistry& commands, TCommandContext& window,
                                  TLinkedObjectSaving& saving)
{
  commands.Register(ActionId::ActionObjectSave, [&window, &saving] {
    if (TRadChild* record = SelectedRecord(window)) saving.SaveLinkedObject(*record);
  });
}
