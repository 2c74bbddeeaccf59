#pragma once
// Lists a parsed script in a tree view: one item per node, captioned as the node says
// ("PROGRAM", "ASSIGN", "BINARY: +", ...), its present children as sub-items in order.

class QTreeWidget;
class QTreeWidgetItem;
class TASTNode;

// Adds the node's item as the last child of aParent (a top-level item of theNodes when
// aParent is null) and the node's subtree under it; returns the node's item.
QTreeWidgetItem* Draw(const TASTNode& node, QTreeWidget& theNodes, QTreeWidgetItem* aParent);
