/*
 * Gives every recorded object a distinct node name: UniqueNames settles the names in draw order,
 * and TSceneNames maps object addresses to them for lookup.
 */
#include "export/scene_names.h"

#include <unordered_set>

#include "render/recorder/vdraw_canvas.h"

std::vector<std::string> UniqueNames(const std::vector<std::string>& names)
{
  // Holding all input names from the start keeps a made-up name from colliding with a later
  // original: "a", "a", "a[1]" becomes "a", "a[2]", "a[1]".
  std::unordered_set<std::string> taken(names.begin(), names.end());
  std::unordered_set<std::string> used;
  std::vector<std::string> result;
  result.reserve(names.size());
  for (const std::string& name : names) {
    std::string unique = name;
    if (!used.insert(name).second) {
      for (int n = 1;; ++n) {
        unique = name + "[" + std::to_string(n) + "]";
        if (!taken.contains(unique)) break;
      }
      taken.insert(unique);
      used.insert(unique);
    }
    result.push_back(unique);
  }
  return result;
}

TSceneNames::TSceneNames(const VDrawCanvas& canvas)
{
  std::vector<std::string> names;
  for (const auto& obj : canvas.DrawObjects) names.push_back(obj->name);
  names = UniqueNames(names);
  for (size_t i = 0; i < names.size(); ++i) names_[canvas.DrawObjects[i].get()] = names[i];
}

// The reference stays valid while this object lives; an unrecorded pointer gets the static string.
const std::string& TSceneNames::Name(const TDrawObject* obj) const
{
  static const std::string world;
  const auto found = names_.find(obj);
  return found == names_.end() ? world : found->second;
}
