#include "app/state/waiting_actions.h"

namespace {

// Grouped by capability; empty while every action has its command.
const std::vector<TWaitingAction> Waiting{};

}  // namespace

std::string_view WaitingCapability(ActionId id)
{
  for (const TWaitingAction& entry : Waiting)
    if (entry.id == id) return entry.capability;
  return {};
}

std::string WaitingHint(std::string_view capability)
{
  return "Not available yet: waits for " + std::string(capability) + ".";
}
