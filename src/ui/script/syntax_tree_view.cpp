/*
 * Walks the nodes with a stack of pairs, a node and the item already made for it, adding the child
 * items as each pair is popped.
 */
#include "ui/script/syntax_tree_view.h"

#include <QTreeWidget>
#include <utility>
#include <vector>

#include "script/syntax_tree.h"

QTreeWidgetItem* Draw(const TASTNode& node, QTreeWidget& theNodes, QTreeWidgetItem* aParent)
{
  const auto add = [&theNodes](const TASTNode& n, QTreeWidgetItem* parent) {
    const QStringList caption{QString::fromStdString(n.Caption())};
    return parent ? new QTreeWidgetItem(parent, caption) : new QTreeWidgetItem(&theNodes, caption);
  };
  QTreeWidgetItem* root = add(node, aParent);
  // An explicit stack: a long member chain is a deep tree.
  std::vector<std::pair<const TASTNode*, QTreeWidgetItem*>> pending{{&node, root}};
  while (!pending.empty()) {
    const auto [current, item] = pending.back();
    pending.pop_back();
    // Items are created here, not when popped, so siblings keep their order although the stack
    // takes the last child first.
    for (const TASTNode* child : current->Children())
      pending.emplace_back(child, add(*child, item));
  }
  return root;
}
