#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// One action of the main window as plain data: the main window makes one action per
// entry, in catalogue order, and the action rules address them by the same position.
struct TActionEntry {
  std::string_view name{};
  std::string_view caption{};
  // Empty for actions that belong to no rule-driven category.
  std::string_view category{};
  // Radio group shared by actions of which one is checked; 0 for none.
  int32_t groupIndex = 0;
  // The tool number of a tool action; 0 for every other action.
  int32_t tag = 0;
};

inline constexpr std::string_view EditTypeCategory = "Edit Type";
inline constexpr std::string_view ImageAdjustCategory = "Image Adjust";
inline constexpr int32_t ToolGroupIndex = 5;
// Actions that run one open script each, by tab position.
inline constexpr int32_t RunScriptActionCount = 10;

const std::vector<TActionEntry>& ActionCatalogue();
// Position of the action in the catalogue; -1 for an unknown name.
int32_t ActionIndex(std::string_view name);
// Names of the catalogue actions of a category, in catalogue order.
std::vector<std::string_view> ActionsOfCategory(std::string_view category);
