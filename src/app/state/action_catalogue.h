#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr std::string_view NoCategory{};
inline constexpr std::string_view EditTypeCategory = "Edit Type";
inline constexpr std::string_view ImageAdjustCategory = "Image Adjust";

// The main window's actions, declared in actions.def; an id's value is its position in
// the window's action list and in the rules' flags.
enum class ActionId : uint16_t {
#define MORVANE_ACTION(id, caption, category, group, tag) id,
#include "app/state/actions.def"
#undef MORVANE_ACTION
};

// One action of the main window as plain data.
struct TActionEntry {
  ActionId id{};
  // The action's object name, its id spelled out.
  std::string_view name{};
  std::string_view caption{};
  // Empty for actions that belong to no rule-driven category.
  std::string_view category{};
  // Radio group shared by actions of which one is checked; 0 for none.
  int32_t groupIndex = 0;
  // The tool number of a tool action, else the position its command reads; 0 for most.
  int32_t tag = 0;
};

inline constexpr int32_t ToolGroupIndex = 5;
// Actions that run one open script each, by tab position.
inline constexpr int32_t RunScriptActionCount = 10;

// Every action in id order.
const std::vector<TActionEntry>& ActionCatalogue();
const TActionEntry& ActionEntry(ActionId id);
constexpr size_t ActionPosition(ActionId id)
{
  return static_cast<size_t>(id);
}
// The action offset places after first, for runs of numbered actions ("Run Script 0" ...).
constexpr ActionId ActionAfter(ActionId first, int32_t offset)
{
  return static_cast<ActionId>(static_cast<int32_t>(first) + offset);
}
// Position of the action of that object name; -1 for an unknown name.
int32_t ActionIndex(std::string_view name);
// The action of that object name; std::out_of_range for an unknown name.
ActionId ActionNamed(std::string_view name);
// The actions of a category, in id order.
std::vector<ActionId> ActionsOfCategory(std::string_view category);
