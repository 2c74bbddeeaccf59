/*
 * Supplies the out-of-line parts of the tree nodes: child lists for a tree view, destructors and
 * the caption of a number. A Children() call builds a fresh vector of borrowed pointers in display
 * order and sends its links through Add, which drops the absent ones. The nodes keep ownership, so
 * those pointers are good only while the tree lives. Two destructors unroll their left chains in a
 * loop, because the length of an operator chain is not bounded by the parser's nesting limit.
 */
#include "script/syntax_tree.h"

#include "framework/text/format_settings.h"
#include "script/values.h"

namespace {

// A null link leaves no gap, so a position in the list does not tell the child's role: an If node
// whose right is null lists two children, not three.
void Add(std::vector<const TASTNode*>& out, const TASTNode* node)
{
  if (node) out.push_back(node);
}

}  // namespace

// The move assignment takes next->left out before it frees the old node, so that node dies with a
// null left and its own destructor loop ends at once. Index and argument lists in right are still
// freed by recursion.
TASTNode_Designator::~TASTNode_Designator()
{
  // A long chain is freed link by link, not by recursion.
  std::unique_ptr<TASTNode_Designator> next = std::move(left);
  while (next) next = std::move(next->left);
}

std::vector<const TASTNode*> TASTNode_Designator::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, left.get());
  Add(out, right.get());
  return out;
}

std::vector<const TASTNode*> TASTNode_ExpressionList::Children() const
{
  std::vector<const TASTNode*> out;
  for (const TASTNodePtr& p : params) Add(out, p.get());
  return out;
}

std::vector<const TASTNode*> TASTNode_StatementList::Children() const
{
  std::vector<const TASTNode*> out;
  for (const TASTNodePtr& p : statements) Add(out, p.get());
  return out;
}

std::vector<const TASTNode*> TASTNode_Compound::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, statementList.get());
  return out;
}

std::vector<const TASTNode*> TASTNode_Program::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, block.get());
  return out;
}

std::vector<const TASTNode*> TASTNode_Assign::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, left.get());
  Add(out, right.get());
  return out;
}

std::vector<const TASTNode*> TASTNode_ProcedureCall::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, designator.get());
  return out;
}

std::vector<const TASTNode*> TASTNode_If::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, expr.get());
  Add(out, left.get());
  Add(out, right.get());
  return out;
}

std::vector<const TASTNode*> TASTNode_For::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, left.get());
  Add(out, exprFor.get());
  Add(out, exprTo.get());
  Add(out, right.get());
  return out;
}

std::vector<const TASTNode*> TASTNode_While::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, expr.get());
  Add(out, right.get());
  return out;
}

// The condition is listed first although UNTIL follows the statements in the text; this is a
// display order, not the order of execution.
std::vector<const TASTNode*> TASTNode_Repeat::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, expr.get());
  Add(out, statementList.get());
  return out;
}

// Defined here because the header only forward-declares TQXmObject, and destroying the unique_ptr
// named constant needs the complete class from values.h.
TASTNode_Num::TASTNode_Num() : TASTNode(TASTKind::Num) {}
TASTNode_Num::~TASTNode_Num() = default;
TASTNode_Str::TASTNode_Str() : TASTNode(TASTKind::Str) {}
TASTNode_Str::~TASTNode_Str() = default;

std::string TASTNode_Num::Caption() const
{
  return "NUMBER: " + FloatToStr(num, ScriptFormatSettings());
}

std::vector<const TASTNode*> TASTNode_Unary::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, expr.get());
  return out;
}

TASTNode_BinOp::~TASTNode_BinOp()
{
  // A long chain is freed operator by operator, not by recursion.
  TASTNodePtr next = std::move(left);
  // Only the left spine is unrolled. For ((a + b) + c) next is first (a + b), then a, where the
  // loop stops; right operands are freed by ordinary recursion.
  while (next && next->kind == TASTKind::BinOp)
    next = std::move(static_cast<TASTNode_BinOp&>(*next).left);
}

std::vector<const TASTNode*> TASTNode_BinOp::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, left.get());
  Add(out, right.get());
  return out;
}

std::vector<const TASTNode*> TASTNode_FunctionCall::Children() const
{
  std::vector<const TASTNode*> out;
  Add(out, designator.get());
  Add(out, parameters.get());
  return out;
}
