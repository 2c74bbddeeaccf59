#include "script/interpreter.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "framework/text/format_settings.h"
#include "script/located.h"

namespace {

std::atomic<uint64_t> nextInterpreterId{1};

}  // namespace

TStepInterpreter::TStepInterpreter(TScriptContext& context) : context_(context), id_(nextInterpreterId++) {}

TStepInterpreter::~TStepInterpreter()
{
  if (context_.running == &running) context_.running = nullptr;
}

void TStepInterpreter::Fail(const std::string& description)
{
  errorDescription = description;
  throw EScriptError(description);
}

void TStepInterpreter::Execute(TASTNode* node)
{
  if (!node) return;
  Located(node, [&] { ExecuteBody(node); });
}

TValueRef TStepInterpreter::Evaluate(TASTNode* node)
{
  if (!node) Fail("Missing expression");
  return Located(node, [&] { return EvaluateBody(node); });
}

void TStepInterpreter::ExecuteBody(TASTNode* node)
{
  TDepthGuard guard(*this);
  Enter();
  // BREAK or CONTINUE outside every loop leaves its flag set: the rest does nothing.
  if (breakFlag || continueFlag) return;
  switch (node->kind) {
    case TASTKind::Program:
      Execute(static_cast<TASTNode_Program*>(node)->block.get());
      return;
    case TASTKind::Compound:
      Execute(static_cast<TASTNode_Compound*>(node)->statementList.get());
      return;
    case TASTKind::StatementList:
      for (TASTNodePtr& statement : static_cast<TASTNode_StatementList*>(node)->statements)
        Execute(statement.get());
      return;
    case TASTKind::Assign: {
      auto& assign = static_cast<TASTNode_Assign&>(*node);
      if (AssignNumber(assign) || AppendInPlace(assign)) return;
      AssignTo(*assign.left, Evaluate(assign.right.get()));
      return;
    }
    case TASTKind::ProcedureCall:
      EvaluateDesignator(*static_cast<TASTNode_ProcedureCall*>(node)->designator);
      return;
    case TASTKind::If: {
      auto& ifNode = static_cast<TASTNode_If&>(*node);
      Execute(Condition(ifNode.expr.get()) ? ifNode.left.get() : ifNode.right.get());
      return;
    }
    case TASTKind::For:
      ExecuteFor(static_cast<TASTNode_For&>(*node));
      return;
    case TASTKind::While:
      ExecuteWhile(static_cast<TASTNode_While&>(*node));
      return;
    case TASTKind::Repeat:
      ExecuteRepeat(static_cast<TASTNode_Repeat&>(*node));
      return;
    case TASTKind::Break:
      breakFlag = true;
      return;
    case TASTKind::Continue:
      continueFlag = true;
      return;
    case TASTKind::Noop:
      return;
    default:
      Evaluate(node);
      return;
  }
}

bool TStepInterpreter::Condition(TASTNode* expr)
{
  bool taken = false;
  if (ComparisonOf(expr, taken)) return taken;
  const TValueRef value = Evaluate(expr);
  if (value->objType != QXmKind(qxmoBool)) Fail("The condition is not a Boolean value");
  return value->boolean;
}

double TStepInterpreter::Bound(TASTNode* expr)
{
  if (!expr) Fail("FOR needs TO or DOWNTO and an end value");
  const TValueRef value = Evaluate(expr);
  if (value->objType != QXmKind(qxmoNumber)) Fail("A FOR bound is not a number");
  if (std::isnan(value->num)) Fail("A FOR bound is not a number (NaN)");
  return value->num;
}

bool TStepInterpreter::LeaveLoop()
{
  if (breakFlag) {
    breakFlag = false;
    return true;
  }
  continueFlag = false;
  return false;
}

void TStepInterpreter::ExecuteFor(TASTNode_For& node)
{
  const double from = Bound(node.exprFor.get());
  const double to = Bound(node.exprTo.get());
  TQXmNumber counter(from);
  AssignTo(*node.left, TValueRef::Lend(&counter));
  for (;;) {
    if ((node.dir > 0 && to < counter.num) || (node.dir < 0 && counter.num < to)) return;
    Execute(node.right.get());
    if (LeaveLoop()) return;
    counter.num += node.dir;
    // The counter goes straight into its variable while that still holds a number.
    if (TVariable* variable = NumberVariable(*node.left); variable && Tick())
      StoreNumber(*variable, counter.num, false);
    else
      AssignTo(*node.left, TValueRef::Lend(&counter));
  }
}

void TStepInterpreter::ExecuteWhile(TASTNode_While& node)
{
  while (Condition(node.expr.get())) {
    Execute(node.right.get());
    if (LeaveLoop()) return;
  }
}

void TStepInterpreter::ExecuteRepeat(TASTNode_Repeat& node)
{
  for (;;) {
    Execute(node.statementList.get());
    if (LeaveLoop()) return;
    if (Condition(node.expr.get())) return;
  }
}

TReturnStruct& TStepInterpreter::Interpret(TReturnStruct& result)
{
  result.returnType = rtOK;
  nodeStack.clear();
  running = true;
  context_.running = &running;
  try {
    Execute(tree);
  } catch (const EScriptError& e) {
    result.returnType = rtFatal;
    result.title = "Run-time Error";
    result.subtitle = Format("Error at line: %d, column: %d\r\n", {e.line + 1, e.col + 1}) + e.what();
  }
  running = false;
  return result;
}

void TStepInterpreter::Initialize()
{
  currentNode = tree;
  nodeStack.assign(1, {tree, false});
  breakFlag = false;
  continueFlag = false;
  DropEmptyEntries();
}

TReturnStruct& TStepInterpreter::NextStep(TReturnStruct& result)
{
  result.returnType = rtOK;
  running = true;
  context_.running = &running;
  try {
    StepOnce();
  } catch (const EScriptError& e) {
    result.returnType = rtFatal;
    result.title = "Run-time Error";
    result.subtitle = Format("Error at line: %d, column: %d\r\n", {e.line + 1, e.col + 1}) + e.what();
    nodeStack.clear();
  }
  running = false;
  DropEmptyEntries();
  return result;
}

void TStepInterpreter::DropEmptyEntries()
{
  while (!nodeStack.empty() && (!nodeStack.back().node || nodeStack.back().node->kind == TASTKind::Noop))
    nodeStack.pop_back();
}

void TStepInterpreter::StepOnce()
{
  DropEmptyEntries();
  if (nodeStack.empty()) return;
  TASTNode* node = nodeStack.back().node;
  nodeStack.pop_back();
  currentNode = node;
  switch (node->kind) {
    case TASTKind::Program:
      nodeStack.push_back({static_cast<TASTNode_Program*>(node)->block.get(), false});
      StepOnce();
      return;
    case TASTKind::Compound: {
      auto& statements = static_cast<TASTNode_Compound*>(node)->statementList->statements;
      for (auto it = statements.rbegin(); it != statements.rend(); ++it) nodeStack.push_back({it->get(), false});
      StepOnce();
      return;
    }
    case TASTKind::If: {
      auto& ifNode = static_cast<TASTNode_If&>(*node);
      const bool taken = Located(node, [&] { return Condition(ifNode.expr.get()); });
      nodeStack.push_back({taken ? ifNode.left.get() : ifNode.right.get(), false});
      return;
    }
    case TASTKind::For:
      Located(node, [&] { StepFor(static_cast<TASTNode_For&>(*node)); });
      return;
    case TASTKind::Break:
    case TASTKind::Continue:
      StepBreakOrContinue(node->kind == TASTKind::Break);
      return;
    default:
      Execute(node);
      // A whole statement that left a flag set (BREAK outside a loop it contains) ends
      // the program as a whole run would.
      if (breakFlag || continueFlag) nodeStack.clear();
      return;
  }
}

void TStepInterpreter::StepFor(TASTNode_For& node)
{
  if (!node.initialized) {
    node.fromValue = Bound(node.exprFor.get());
    node.toValue = Bound(node.exprTo.get());
    node.initialized = true;
  } else {
    node.fromValue += node.dir;
  }
  TQXmNumber counter(node.fromValue);
  AssignTo(*node.left, TValueRef::Lend(&counter));
  if ((node.dir > 0 && node.fromValue > node.toValue) || (node.dir < 0 && node.fromValue < node.toValue)) {
    node.initialized = false;
    return;
  }
  nodeStack.push_back({&node, true});
  nodeStack.push_back({node.right.get(), false});
}

void TStepInterpreter::StepBreakOrContinue(bool isBreak)
{
  const auto loop = std::find_if(nodeStack.rbegin(), nodeStack.rend(), [](const TStepEntry& e) { return e.loop; });
  if (loop == nodeStack.rend()) {
    // Outside every loop: the rest of the program does nothing.
    nodeStack.clear();
    return;
  }
  const size_t at = static_cast<size_t>(nodeStack.rend() - loop) - 1;
  if (isBreak) {
    static_cast<TASTNode_For*>(nodeStack[at].node)->initialized = false;
    nodeStack.resize(at);
  } else {
    nodeStack.resize(at + 1);
  }
}

