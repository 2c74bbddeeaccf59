/*
 * Keeps the table of the main window's actions and finds entries by id, name or category. The
 * table and the ActionId enum expand the same actions.def, so an entry's position equals its id's
 * value; lookups by id and the cast from a position back to an id rest on that.
 */
#include "app/state/action_catalogue.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

const std::vector<TActionEntry> Catalogue{
#define MORVANE_ACTION(id, caption, category, group, tag) \
  {ActionId::id, #id, caption, category, group, tag},
#include "app/state/actions.def"
#undef MORVANE_ACTION
};

// Numbered actions are reached by their offset from the first (ActionAfter).
constexpr bool Consecutive(ActionId first, ActionId last, int32_t count)
{
  // Ten ids in a row differ by nine from first to last, so ActionRunScript0 to ActionRunScript9
  // passes with count 10.
  return ActionPosition(last) - ActionPosition(first) == static_cast<size_t>(count - 1);
}
static_assert(Consecutive(ActionId::ActionRunScript0, ActionId::ActionRunScript9,
                          RunScriptActionCount));
static_assert(Consecutive(ActionId::Action3DView1, ActionId::Action3DView7, 7));
static_assert(Consecutive(ActionId::ActionObjPivotSize0, ActionId::ActionObjPivotSize3, 4));
static_assert(Consecutive(ActionId::ActionMorphQuality0, ActionId::ActionMorphQuality2, 3));
static_assert(Consecutive(ActionId::MenuChooser3DSlide0, ActionId::MenuChooser3DSlide4, 5));
static_assert(Consecutive(ActionId::MenuItemBrushSize0, ActionId::MenuItemBrushSize10, 11));

}  // namespace

const std::vector<TActionEntry>& ActionCatalogue()
{
  return Catalogue;
}

const TActionEntry& ActionEntry(ActionId id)
{
  // operator[] does not check the range, so id must be a declared action.
  return Catalogue[ActionPosition(id)];
}

int32_t ActionIndex(std::string_view name)
{
  // Built on the first call and kept; the keys view the string literals of Catalogue, which last
  // as long as the program.
  static const auto positions = [] {
    std::unordered_map<std::string_view, int32_t> map;
    for (size_t i = 0; i < Catalogue.size(); ++i)
      map.emplace(Catalogue[i].name, static_cast<int32_t>(i));
    return map;
  }();
  const auto found = positions.find(name);
  return found == positions.end() ? -1 : found->second;
}

ActionId ActionNamed(std::string_view name)
{
  const int32_t position = ActionIndex(name);
  if (position < 0) throw std::out_of_range("No main-window action named " + std::string(name));
  return static_cast<ActionId>(position);
}

std::vector<ActionId> ActionsOfCategory(std::string_view category)
{
  std::vector<ActionId> ids;
  for (const TActionEntry& entry : Catalogue)
    if (entry.category == category) ids.push_back(entry.id);
  return ids;
}
