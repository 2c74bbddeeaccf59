// The interpreter's path for plain arithmetic: loops of number variables run without
// making, lending and freeing a value object for every node. Results, the order of
// evaluation, the ticks that keep the program responsive and the stop request are those
// of the general path; anything else (errors among them) is left to it.
#include <cmath>

#include "script/expressions.h"
#include "script/interpreter.h"

namespace {

bool IsArithmetic(TTokenType op) { return op == ttPlus || op == ttMinus || op == ttMul || op == ttDiv; }

}  // namespace

bool TStepInterpreter::NumberOf(TASTNode* node, double& value)
{
  if (!node || depth_ >= kMaxDepth || !Tick()) return false;
  switch (node->kind) {
    case TASTKind::Num:
      value = static_cast<TASTNode_Num*>(node)->num;
      return true;
    case TASTKind::FunctionCall:
    case TASTKind::Designator: {
      TASTNode_Designator* name = nullptr;
      if (node->kind == TASTKind::Designator) {
        name = static_cast<TASTNode_Designator*>(node);
      } else {
        auto& call = static_cast<TASTNode_FunctionCall&>(*node);
        if (call.parameters) return false;
        name = call.designator.get();
      }
      if (!name || name->left || name->right) return false;
      ResolveDesignator(*name);
      if (name->builtin >= 0) return false;
      const TVariable* variable = FindVariable(*name);
      if (!variable || !variable->value || variable->value->objType != QXmKind(qxmoNumber)) return false;
      value = variable->value->num;
      return true;
    }
    case TASTKind::Unary: {
      auto& unary = static_cast<TASTNode_Unary&>(*node);
      if (unary.op != ttPlus && unary.op != ttMinus) return false;
      double operand = 0;
      ++depth_;
      const bool ok = NumberOf(unary.expr.get(), operand);
      --depth_;
      if (!ok) return false;
      value = unary.op == ttMinus ? 0 - operand : operand;
      return true;
    }
    case TASTKind::BinOp: {
      auto& binary = static_cast<TASTNode_BinOp&>(*node);
      if (!IsArithmetic(binary.op)) return false;
      double a = 0, b = 0;
      ++depth_;
      const bool ok = NumberOf(binary.left.get(), a) && NumberOf(binary.right.get(), b);
      --depth_;
      if (!ok) return false;
      switch (binary.op) {
        case ttPlus: value = a + b; break;
        case ttMinus: value = a - b; break;
        case ttMul: value = a * b; break;
        default: value = a / b; break;
      }
      return true;
    }
    default:
      return false;
  }
}

bool TStepInterpreter::ComparisonOf(TASTNode* node, bool& value)
{
  if (!node || node->kind != TASTKind::BinOp || depth_ >= kMaxDepth) return false;
  auto& binary = static_cast<TASTNode_BinOp&>(*node);
  switch (binary.op) {
    case ttLT: case ttLE: case ttGT: case ttGE: case ttEqual: case ttNotEqual: break;
    default: return false;
  }
  if (!Tick()) return false;
  double a = 0, b = 0;
  ++depth_;
  const bool ok = NumberOf(binary.left.get(), a) && NumberOf(binary.right.get(), b);
  --depth_;
  if (!ok) return false;
  switch (binary.op) {
    case ttLT: value = a < b; break;
    case ttLE: value = a <= b; break;
    case ttGT: value = a > b; break;
    case ttGE: value = a >= b; break;
    case ttEqual: value = a == b; break;
    default: value = a != b; break;
  }
  return true;
}

TStepInterpreter::TVariable* TStepInterpreter::NumberVariable(TASTNode_Designator& target)
{
  if (target.left || target.right) return nullptr;
  ResolveDesignator(target);
  if (target.builtin >= 0) return nullptr;
  TVariable* variable = FindVariable(target);
  if (!variable || !variable->value || variable->value->objType != QXmKind(qxmoNumber)) return nullptr;
  return variable;
}

void TStepInterpreter::StoreNumber(TVariable& variable, const TASTNode_Designator& target, double value,
                                   bool fresh)
{
  if (variable.name != target.ident) variable.name = target.ident;
  variable.order = nextOrder_++;
  TQXmObject& held = *variable.value;
  held.num = value;
  held.boolean = false;
  held.vect = {0, 0, 0};
  // A new result hands over its empty text; a lent number leaves the held text alone.
  if (fresh) held.str.clear();
}

bool TStepInterpreter::AssignNumber(TASTNode_Assign& assign)
{
  // A name on the right is lent, not computed: the general path stores it.
  const TASTNode* right = assign.right.get();
  if (!right || right->kind == TASTKind::FunctionCall || right->kind == TASTKind::Designator) return false;
  TVariable* variable = NumberVariable(*assign.left);
  if (!variable) return false;
  double value = 0;
  if (!NumberOf(assign.right.get(), value) || !Tick()) return false;
  StoreNumber(*variable, *assign.left, value, right->kind != TASTKind::Num);
  return true;
}
