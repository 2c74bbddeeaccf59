#include "app/commands/command_host.h"

#include <QAction>

#include "app/state/open_patients.h"
#include "document/patient/patient.h"

TRadChild* SelectedRecord(TCommandContext& window)
{
  const TQXPatient* patient = window.OpenPatients().CurrentPatient;
  return patient ? patient->SelectedChild : nullptr;
}

void RegisterToggle(TCommandRegistry& commands, TCommandContext& window, ActionId action,
                    bool& value, bool redraw)
{
  QAction& item = commands.Action(action);
  item.setCheckable(true);
  item.setChecked(value);
  commands.Register(action, [&window, &item, &value, redraw] {
    value = !value;
    item.setChecked(value);
    if (redraw) window.DrawDisplay();
  });
}

void RegisterChoice(TCommandRegistry& commands, TCommandContext& window,
                    std::initializer_list<ActionId> actions, int32_t& value, bool redraw)
{
  int32_t position = 0;
  for (ActionId action : actions) {
    QAction& item = commands.Action(action);
    item.setCheckable(true);
    item.setChecked(value == position);
    commands.Register(action, [&window, &item, &value, redraw, position] {
      value = position;
      item.setChecked(true);
      window.UpdateActionsAndMenus();
      if (redraw) window.DrawDisplay();
    });
    ++position;
  }
}

void RegisterSetting(TCommandRegistry& commands, TCommandContext& window, ActionId action,
                     std::function<void()> change, bool redraw)
{
  commands.Register(action, [&window, change = std::move(change), redraw] {
    change();
    window.UpdateActionsAndMenus();
    if (redraw) window.DrawDisplay();
  });
}
