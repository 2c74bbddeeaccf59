#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/state/action_catalogue.h"

// An action of the main window whose command needs a part of the program that is not
// built yet, and that part as the program names it ("meshes", "volumes", ...).
struct TWaitingAction {
  ActionId id{};
  std::string_view capability{};
};

// Every waiting action, grouped by capability. Each action of the main window either
// has its command or stands here; the window keeps these disabled whatever their rule
// says.
const std::vector<TWaitingAction>& WaitingActions();
// What the action waits for; empty when it does not wait.
std::string_view WaitingCapability(ActionId id);
// The same for an action's object name; empty for a name no action has.
std::string_view WaitingCapability(std::string_view name);
// The capabilities of the table, each once, in table order.
std::vector<std::string_view> WaitingCapabilities();
// The status-bar hint of an action waiting for capability.
std::string WaitingHint(std::string_view capability);
