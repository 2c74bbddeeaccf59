#pragma once
// A parsed tree as indented captions, one node a line, two blanks per level: how the
// tests compare trees.

#include <string>
#include <utility>
#include <vector>

#include "script/syntax_tree.h"

inline std::string TreeText(const TASTNode& root)
{
  // An explicit stack: a long member chain is a deep tree.
  std::string out;
  std::vector<std::pair<const TASTNode*, size_t>> pending{{&root, 0}};
  while (!pending.empty()) {
    const auto [node, level] = pending.back();
    pending.pop_back();
    out.append(level * 2, ' ');
    out += node->Caption();
    out += '\n';
    const std::vector<const TASTNode*> children = node->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it, level + 1);
  }
  return out;
}
