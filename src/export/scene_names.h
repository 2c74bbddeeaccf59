#pragma once
// Node names of a recorded scene. Two nodes of one name would make a reader merge or
// drop one of them, so a repeated name gets the suffix "[n]" with the smallest n that
// makes it unique; the first bearer keeps it.

#include <string>
#include <unordered_map>
#include <vector>

class TDrawObject;
class VDrawCanvas;

std::vector<std::string> UniqueNames(const std::vector<std::string>& names);

class TSceneNames {
public:
  explicit TSceneNames(const VDrawCanvas& canvas);
  const std::string& Name(const TDrawObject* obj) const;

private:
  std::unordered_map<const TDrawObject*, std::string> names_;
};
