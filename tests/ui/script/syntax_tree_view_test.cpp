/*
 * Parses short scripts, has Draw turn the syntax tree into tree widget items, and compares the
 * items with an expected text listing. Parsed supplies the tree and Listed flattens the widget
 * into indented lines, so one string comparison covers captions, nesting and order together.
 * Drawing is tried both at the top level of an empty view and under an item that already has a
 * child.
 */
#include "ui/script/syntax_tree_view.h"

#include <QTreeWidget>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/text/text_lines.h"
#include "script/parser.h"

namespace {

std::unique_ptr<TASTNode_Program> Parsed(const std::string& text)
{
  TParser parser(SplitTextLines(text));
  TReturnStruct result;
  parser.Parse(result);
  EXPECT_EQ(result.returnType, rtOK) << result.subtitle;
  // The tree is handed over to the caller, so it outlives the parser, which ends with this
  // function.
  return parser.TakeTree();
}

// The view's items as indented captions, two blanks a level.
std::string Listed(const QTreeWidget& view)
{
  std::string out;
  std::vector<std::pair<const QTreeWidgetItem*, int>> pending;
  // Items are pushed last to first because the stack gives back the newest first: for ASSIGN,
  // NUMBER goes in before DESIGNATOR x, so x is listed first.
  for (int i = view.topLevelItemCount() - 1; i >= 0; --i)
    pending.emplace_back(view.topLevelItem(i), 0);
  while (!pending.empty()) {
    // A copy, not a reference, as pop_back removes the entry while item and level are still
    // needed.
    const auto [item, level] = pending.back();
    pending.pop_back();
    out += std::string(size_t(level) * 2, ' ') + item->text(0).toStdString() + "\n";
    for (int i = item->childCount() - 1; i >= 0; --i)
      pending.emplace_back(item->child(i), level + 1);
  }
  return out;
}

TEST(SyntaxTreeView, ListsEveryNodeUnderItsParentInOrder)
{
  const auto tree = Parsed(
      "BEGIN\n"
      "  IF a <> 2 THEN x := 7 DIV 2;\n"
      "  FOR i := 3 DOWNTO 1 DO ;\n"
      "END.");
  QTreeWidget view;
  // With no parent item given, PROGRAM becomes a top-level item, listed at level 0.
  Draw(*tree, view, nullptr);
  // An IF without ELSE has two children, a name read as an operand is a function call,
  // an empty loop body is the empty statement.
  EXPECT_EQ(Listed(view),
            "PROGRAM\n"
            "  BEGIN\n"
            "    STATEMENT_LIST\n"
            "      IF THEN ELSE\n"
            "        BINARY: <>\n"
            "          FUNCTION\n"
            "            DESIGNATOR a\n"
            "          NUMBER: 2\n"
            "        ASSIGN\n"
            "          DESIGNATOR x\n"
            "          BINARY: DIV\n"
            "            NUMBER: 7\n"
            "            NUMBER: 2\n"
            "      FOR DOWNTO\n"
            "        DESIGNATOR i\n"
            "        NUMBER: 3\n"
            "        NUMBER: 1\n"
            "        EMPTY\n"
            "      EMPTY\n");
}

TEST(SyntaxTreeView, AddsUnderAGivenItemAfterItsChildren)
{
  QTreeWidget view;
  auto* scripts = new QTreeWidgetItem(&view, QStringList{"scripts"});
  new QTreeWidgetItem(scripts, QStringList{"first"});
  // No semicolon follows the assignment, so the statement list ends without the EMPTY seen in the
  // test above.
  const auto tree = Parsed("BEGIN x := 1 END.");
  QTreeWidgetItem* item = Draw(*tree, view, scripts);
  ASSERT_EQ(scripts->childCount(), 2);
  // Draw returns the item it made for the program, here second under scripts, after the child that
  // was there before.
  EXPECT_EQ(scripts->child(1), item);
  EXPECT_EQ(view.topLevelItemCount(), 1);
  EXPECT_EQ(Listed(view),
            "scripts\n"
            "  first\n"
            "  PROGRAM\n"
            "    BEGIN\n"
            "      STATEMENT_LIST\n"
            "        ASSIGN\n"
            "          DESIGNATOR x\n"
            "          NUMBER: 1\n");
}

}  // namespace
