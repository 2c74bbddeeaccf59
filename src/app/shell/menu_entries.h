#pragma once

#include <optional>

#include "app/state/action_catalogue.h"

// An entry of a menu or tool-bar list: an action, or a separator when empty.
struct TMenuEntry {
  constexpr TMenuEntry() = default;
  constexpr TMenuEntry(ActionId id) : action(id) {}
  std::optional<ActionId> action;
};
inline constexpr TMenuEntry Sep{};
