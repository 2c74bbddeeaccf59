#include "app/state/waiting_actions.h"

#include <algorithm>

namespace {

const std::vector<TWaitingAction> Waiting{};

}  // namespace

const std::vector<TWaitingAction>& WaitingActions()
{
  return Waiting;
}

std::string_view WaitingCapability(ActionId id)
{
  for (const TWaitingAction& entry : Waiting)
    if (entry.id == id) return entry.capability;
  return {};
}

std::string_view WaitingCapability(std::string_view name)
{
  const int32_t position = ActionIndex(name);
  return position < 0 ? std::string_view() : WaitingCapability(static_cast<ActionId>(position));
}

std::vector<std::string_view> WaitingCapabilities()
{
  std::vector<std::string_view> capabilities;
  for (const TWaitingAction& entry : Waiting)
    if (std::find(capabilities.begin(), capabilities.end(), entry.capability) == capabilities.end())
      capabilities.push_back(entry.capability);
  return capabilities;
}

std::string WaitingHint(std::string_view capability)
{
  return "Not available yet: waits for " + std::string(capability) + ".";
}
