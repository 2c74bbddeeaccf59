#include "app/commands/morphometric_commands.h"

#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/exchange/exchange_commands.h"
#include "stats/widgets/proc_form.h"

void RegisterMorphometricCommands(TCommandRegistry& commands, TCommandContext& window)
{
  // The dialog is made at its first use; the main window owns it as its parent.
  auto form = std::make_shared<TProcForm*>(nullptr);
  commands.Register(ActionId::ActionProcrustes, [&window, form] {
    if (!*form) {
      *form = CreateForm<TProcForm>(window.DialogParent());
      (*form)->pickRecords = [&window](std::string& file, std::vector<int32_t>& records) {
        return PickPatientRecords(window, file, records);
      };
    }
    (*form)->CenterInOwner();
    (*form)->exec();
  });
}
