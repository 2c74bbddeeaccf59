// The interpreter's path for plain arithmetic: loops of number variables run without
// making, lending and freeing a value object for every node. An expression of literals,
// plain names, + - * / DIV MOD SHL SHR and signs (a comparison at most at its root) is
// compiled once into postfix steps bound to the variables' slots. Results, the ticks that
// keep the program responsive and the stop request are those of the general path;
// anything else (errors among them) is left to it.
#include "script/expressions.h"
#include "script/interpreter.h"

namespace {

enum TNumericOp : uint8_t {
  opPush, opNegate, opAdd, opSubtract, opMultiply, opDivide, opIntDiv, opMod, opShl, opShr, opLess,
  opLessEqual, opGreater, opGreaterEqual, opEqual, opNotEqual, opNone,
};

enum TOperandSource : uint8_t { fromStack, fromLiteral, fromVariable };

// Deeper expressions take the general path, which bounds nesting as a whole.
constexpr int kCodeDepth = 64;

TNumericOp OperatorOf(TTokenType op)
{
  switch (op) {
    case ttPlus: return opAdd;
    case ttMinus: return opSubtract;
    case ttMul: return opMultiply;
    case ttDiv: return opDivide;
    case ttIntDiv: return opIntDiv;
    case ttMod: return opMod;
    case ttShl: return opShl;
    case ttShr: return opShr;
    case ttLT: return opLess;
    case ttLE: return opLessEqual;
    case ttGT: return opGreater;
    case ttGE: return opGreaterEqual;
    case ttEqual: return opEqual;
    case ttNotEqual: return opNotEqual;
    default: return opNone;
  }
}

bool IsComparison(TNumericOp op) { return op >= opLess; }


// The plain name a node reads (no arguments, members or built-in), or null.
TASTNode_Designator* PlainName(TASTNode* node)
{
  TASTNode_Designator* name = nullptr;
  if (node->kind == TASTKind::Designator) {
    name = static_cast<TASTNode_Designator*>(node);
  } else if (node->kind == TASTKind::FunctionCall) {
    auto& call = static_cast<TASTNode_FunctionCall&>(*node);
    if (!call.parameters) name = call.designator.get();
  }
  if (!name || name->left || name->right) return nullptr;
  ResolveDesignator(*name);
  return name->builtin < 0 ? name : nullptr;
}

// Whether the expression is plain arithmetic; a comparison only where `root`.
bool PlainShape(TASTNode* node, int depth, bool root)
{
  if (!node || depth > kCodeDepth) return false;
  switch (node->kind) {
    case TASTKind::Num: return true;
    case TASTKind::Designator:
    case TASTKind::FunctionCall: return PlainName(node) != nullptr;
    case TASTKind::Unary: {
      auto& unary = static_cast<TASTNode_Unary&>(*node);
      return (unary.op == ttPlus || unary.op == ttMinus) && PlainShape(unary.expr.get(), depth + 1, false);
    }
    case TASTKind::BinOp: {
      auto& binary = static_cast<TASTNode_BinOp&>(*node);
      const TNumericOp op = OperatorOf(binary.op);
      return op != opNone && (root || !IsComparison(op)) && PlainShape(binary.left.get(), depth + 1, false) &&
             PlainShape(binary.right.get(), depth + 1, false);
    }
    default: return false;
  }
}

TNumericCode* CodeOf(TASTNode* node)
{
  if (!node) return nullptr;
  if (node->kind == TASTKind::BinOp) return &static_cast<TASTNode_BinOp*>(node)->numeric;
  if (node->kind == TASTKind::Unary) return &static_cast<TASTNode_Unary*>(node)->numeric;
  return nullptr;
}

}  // namespace

bool TStepInterpreter::EmitOperand(TASTNode* node, uint8_t op, TNumericCode& code)
{
  if (node->kind == TASTKind::Num) {
    ++code.nodes;
    code.steps.push_back({op, fromLiteral, static_cast<TASTNode_Num*>(node)->num, nullptr});
    return true;
  }
  if (node->kind == TASTKind::Designator || node->kind == TASTKind::FunctionCall) {
    ++code.nodes;
    // A name not yet a variable: the general path reports it.
    TVariable* variable = FindVariable(*PlainName(node));
    if (!variable) return false;
    code.steps.push_back({op, fromVariable, 0, variable});
    return true;
  }
  if (!EmitSteps(node, code)) return false;
  code.steps.push_back({op, fromStack, 0, nullptr});
  return true;
}

bool TStepInterpreter::EmitSteps(TASTNode* node, TNumericCode& code)
{
  switch (node->kind) {
    case TASTKind::Unary: {
      auto& unary = static_cast<TASTNode_Unary&>(*node);
      ++code.nodes;
      if (unary.op == ttPlus) return EmitSteps(unary.expr.get(), code);
      return EmitOperand(unary.expr.get(), opNegate, code);
    }
    case TASTKind::BinOp: {
      auto& binary = static_cast<TASTNode_BinOp&>(*node);
      ++code.nodes;
      return EmitSteps(binary.left.get(), code) && EmitOperand(binary.right.get(), OperatorOf(binary.op), code);
    }
    default:
      return EmitOperand(node, opPush, code);
  }
}

bool TStepInterpreter::RunCode(TASTNode* root, double& value)
{
  TNumericCode* code = CodeOf(root);
  if (!code || depth_ + kCodeDepth >= kMaxDepth) return false;
  if (code->shape < 0) code->shape = PlainShape(root, 1, true) ? 1 : 0;
  if (code->shape == 0) return false;
  if (code->owner != id_) {
    code->steps.clear();
    code->nodes = 0;
    if (!EmitSteps(root, *code)) return false;
    code->owner = id_;
  }
  if (!Ticks(code->nodes)) return false;
  // The value on top is held in `top` (in a register); those under it wait on the
  // stack, at most one per level of the expression (the first push also parks the
  // unused start value there).
  double stack[kCodeDepth + 3];
  double* under = stack;
  double top = 0;
  for (const TNumericStep& step : code->steps) {
    double a, b;
    if (step.source == fromStack) {
      b = top;
      if (step.op == opNegate) {
        top = 0 - b;
        continue;
      }
      a = *--under;
    } else {
      if (step.source == fromLiteral) {
        b = step.value;
      } else {
        const TQXmObject* held = static_cast<const TVariable*>(step.variable)->value.get();
        if (!held || held->objType != QXmKind(qxmoNumber)) return false;
        b = held->num;
      }
      if (step.op == opPush || step.op == opNegate) {
        *under++ = top;
        top = step.op == opPush ? b : 0 - b;
        continue;
      }
      a = top;
    }
    switch (step.op) {
      case opAdd: top = a + b; break;
      case opSubtract: top = a - b; break;
      case opMultiply: top = a * b; break;
      case opDivide: top = a / b; break;
      // A fault is reported by the general path.
      case opIntDiv:
        if (WholeNumberOperation(ttIntDiv, a, b, top) != TWholeFault::none) return false;
        break;
      case opMod:
        if (WholeNumberOperation(ttMod, a, b, top) != TWholeFault::none) return false;
        break;
      case opShl:
        if (WholeNumberOperation(ttShl, a, b, top) != TWholeFault::none) return false;
        break;
      case opShr:
        if (WholeNumberOperation(ttShr, a, b, top) != TWholeFault::none) return false;
        break;
      case opLess: top = a < b; break;
      case opLessEqual: top = a <= b; break;
      case opGreater: top = a > b; break;
      case opGreaterEqual: top = a >= b; break;
      case opEqual: top = a == b; break;
      default: top = a != b; break;
    }
  }
  value = top;
  return true;
}

bool TStepInterpreter::ComparisonOf(TASTNode* node, bool& value)
{
  if (!node || node->kind != TASTKind::BinOp || !IsComparison(OperatorOf(static_cast<TASTNode_BinOp*>(node)->op)))
    return false;
  double result = 0;
  if (!RunCode(node, result)) return false;
  value = result != 0;
  return true;
}

TStepInterpreter::TVariable* TStepInterpreter::NumberVariable(TASTNode_Designator& target)
{
  if (target.left || target.right) return nullptr;
  if (target.builtin == -2) ResolveDesignator(target);
  if (target.builtin >= 0) return nullptr;
  TVariable* variable = FindVariable(target);
  if (!variable || !variable->value || variable->value->objType != QXmKind(qxmoNumber)) return nullptr;
  return variable;
}

bool TStepInterpreter::AssignNumber(TASTNode_Assign& assign)
{
  TASTNode* right = assign.right.get();
  if (!right) return false;
  double value = 0;
  const bool literal = right->kind == TASTKind::Num;
  // A name on the right is lent, not computed: the general path stores it.
  if (!literal && !CodeOf(right)) return false;
  TVariable* variable = NumberVariable(*assign.left);
  if (!variable) return false;
  if (literal) {
    if (!Tick()) return false;
    value = static_cast<TASTNode_Num*>(right)->num;
  } else if (!RunCode(right, value)) {
    return false;
  }
  if (!Tick()) return false;
  StoreNumber(*variable, value, !literal);
  return true;
}
