#pragma once

#include <string_view>

#include "app/state/action_catalogue.h"

// The hint of an action as the window shows it: "short|long", the short part the tool tip
// and the long part the status-bar hint (a hint without "|" is both); empty for an action
// without a hint of its own.
std::string_view ActionHint(ActionId action);
