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

// What the action waits for; empty when it does not wait. Each action of the main window
// either has its command or waits; the window keeps waiting ones disabled whatever their
// rule says.
std::string_view WaitingCapability(ActionId id);
// The status-bar hint of an action waiting for capability.
std::string WaitingHint(std::string_view capability);
