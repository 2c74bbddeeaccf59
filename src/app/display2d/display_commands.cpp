/*
 * Binds the display's zoom and grid actions to the command registry; the zoom actions replay the
 * zoom box's own entries, so both routes share one code path.
 */
#include "app/display2d/display_commands.h"

#include "app/commands/command_host.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/display_navigation.h"
#include "app/settings/settings_values.h"

void RegisterDisplay2DCommands(TCommandRegistry& commands, TCommandContext& window,
                               TDisplay2D& display)
{
  // Each handler copies its entry but holds the display by reference, so the display must outlive
  // the handlers.
  for (const auto& [action, entry] : {std::pair{ActionId::ActionFitAll, ZoomEntryFitAll},
                                      std::pair{ActionId::ActionViewBestFit, ZoomEntryBestFit}})
    commands.Register(action, [&display, entry = entry] {
      display.ZoomCBClick(entry);
      display.Links().zoomBox.LeaveBox();
    });
  RegisterToggle(commands, window, ActionId::ActionToggleGrid, ViewSettings.viewGrid, true);
}
