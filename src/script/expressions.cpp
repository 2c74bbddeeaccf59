// The expression side of the interpreter: literals, operators, names and member chains,
// and assignment to variables and members.
#include "script/expressions.h"

#include <cmath>
#include <limits>
#include <vector>

#include "script/interpreter.h"
#include "script/located.h"

namespace {

// Evaluates expression trees and carries out assignments. EvaluateBody dispatches on the node kind
// and returns a TValueRef, which either owns a temporary or lends an object held elsewhere, such
// as a variable's value or a cached literal. Operators end in UnaryOperation and BinaryOperation,
// which work on plain objects; names and member chains go through EvaluateDesignator, with
// built-ins tried before variables. AssignTo walks a chain in the same way but sets its last
// member, while StoreVariable decides whether a value is copied, taken over or shared. Name
// lookups are cached in the tree nodes.
const char* KindName(const TQXmObject& v)
{
  if (v.Has(qxmoNumber)) return "a number";
  if (v.Has(qxmoString)) return "a string";
  if (v.Has(qxmoBool)) return "a Boolean";
  if (v.Has(qxmoVector)) return "a vector";
  if (v.Has(qxmoVector2)) return "a 2D vector";
  if (v.Has(qxmoNil)) return "nil";
  return v.ClassName();
}

// The name of an index element for a message: the element named last, the indices
// between ("[...]" each) and its own, as in "s[3]" or "a[...][2]".
std::string IndexName(const std::string& named, int32_t indexedSince, const TQXmParams& params)
{
  std::string name = named;
  for (int32_t k = 0; k < indexedSince; ++k) name += "[...]";
  name += "[";
  for (size_t k = 0; k < params.size(); ++k) name += (k ? ", " : "") + params[k]->Print();
  return name + "]";
}

// Never returns, which lets BinaryOperation end with this call instead of a return value.
[[noreturn]] void Mismatch(TTokenType op, const TQXmObject& a, const TQXmObject& b)
{
  throw EScriptError("Operator " + TokenToText(op) + " cannot be applied to " + KindName(a) + " and " +
                     KindName(b));
}

TQXmObjectPtr Boolean(bool v) { return std::make_unique<TQXmBool>(v); }
TQXmObjectPtr MakeVector2(double x, double y) { return std::make_unique<TQXmVector2>(vectord2{x, y}); }

bool Both(const TQXmObject& a, const TQXmObject& b, tqxmObjType t) { return a.Has(t) && b.Has(t); }

TQXmObjectPtr IntegerOperation(TTokenType op, const TQXmObject& a, const TQXmObject& b)
{
  double result = 0;
  // The operation reports its outcome as a code, so the wording of the script errors stays here;
  // the default branch speaks for a bad shift count.
  switch (WholeNumberOperation(op, a.num, b.num, result)) {
    case TWholeFault::none: return MakeNumber(result);
    case TWholeFault::notWhole: throw EScriptError("Operator " + TokenToText(op) + " needs whole numbers");
    case TWholeFault::divisionByZero: throw EScriptError("Division by zero in " + TokenToText(op));
    case TWholeFault::overflow: throw EScriptError("Integer overflow in " + TokenToText(op));
    default: throw EScriptError("Shift count out of range in " + TokenToText(op));
  }
}

// Defined for any pair of values: different kinds compare as unequal instead of raising an error,
// so 1 = "1" is false. Numbers are compared exactly, without a tolerance.
bool Equal(const TQXmObject& a, const TQXmObject& b)
{
  if (Both(a, b, qxmoNumber)) return a.num == b.num;
  if (Both(a, b, qxmoString)) return a.str == b.str;
  if (Both(a, b, qxmoBool)) return a.boolean == b.boolean;
  if (Both(a, b, qxmoVector) || Both(a, b, qxmoVector2)) {
    const vectord3 u = a.GetVector();
    const vectord3 v = b.GetVector();
    // For two 2D vectors the third component is left out of the comparison.
    return u[0] == v[0] && u[1] == v[1] && (Both(a, b, qxmoVector2) || u[2] == v[2]);
  }
  // Nil equals nil and nothing else; this must come before the identity test below.
  if (a.Has(qxmoNil) || b.Has(qxmoNil)) return a.Has(qxmoNil) && b.Has(qxmoNil);
  // Other kinds compare by identity: the same kind, object pointer and record, not equal contents.
  return a.objType == b.objType && a.objPointer == b.objPointer && a.objRecord.get() == b.objRecord.get();
}

}  // namespace

// objType is a set of bits, and a matches when it has all the bits of the type b. With bits 0110,
// a is of kind 0010 but not of kind 1010. A right side that is an ordinary value, not a type, is
// an error.
bool IsOfKind(const TQXmObject& a, const TQXmObject& b)
{
  if (!dynamic_cast<const TQXmObjClass*>(&b)) throw EScriptError("The right side of IS is not a type");
  return (a.objType & b.objType) == b.objType;
}

// Makes the value of a type word, which carries just the kind bits that IsOfKind compares against.
// A word not listed gets the nil kind.
TQXmObjectPtr TypeValue(TTokenType word)
{
  auto value = std::make_unique<TQXmObjClass>();
  switch (word) {
    case ttPatient: value->objType = QXmKind(qxmoPatient); break;
    case ttObject: value->objType = QXmKind(qxmoPatientObject); break;
    case ttDataset: value->objType = QXmKind(qxmoDataset); break;
    case ttImage: value->objType = QXmKind(qxmoImage); break;
    case ttMesh: value->objType = QXmKind(qxmoMesh); break;
    case ttVolume: value->objType = QXmKind(qxmoVolume); break;
    case ttPtCloud: value->objType = QXmKind(qxmoPointCloud); break;
    case ttSlice: value->objType = QXmKind(qxmoSlice); break;
    case ttMeshVertex: value->objType = QXmKind(qxmoMeshVertex); break;
    case ttMeshEdge: value->objType = QXmKind(qxmoMeshEdge); break;
    default: value->objType = QXmKind(qxmoNil); break;
  }
  return value;
}

TQXmObjectPtr UnaryOperation(TTokenType op, const TQXmObject& a)
{
  if (op == ttNot) {
    if (!a.Has(qxmoBool)) throw EScriptError("Operator NOT cannot be applied to " + std::string(KindName(a)));
    return Boolean(!a.boolean);
  }
  if (!a.Has(qxmoNumber))
    throw EScriptError("Operator " + TokenToText(op) + " cannot be applied to " + std::string(KindName(a)));
  // Subtracting from 0 keeps zero positive, where a plain negation of 0 would give -0. An operator
  // other than minus leaves the number as it is.
  return MakeNumber(op == ttMinus ? 0 - a.num : a.num);
}

TQXmObjectPtr BinaryOperation(TTokenType op, const TQXmObject& a, const TQXmObject& b)
{
  const bool numbers = Both(a, b, qxmoNumber);
  switch (op) {
    case ttPlus:
    case ttMinus: {
      // The sign lets sums and differences of vectors share one formula: for minus, 5 + (-1) * 2 =
      // 3.
      const double s = op == ttPlus ? 1 : -1;
      if (numbers) return MakeNumber(op == ttPlus ? a.num + b.num : a.num - b.num);
      if (op == ttPlus && Both(a, b, qxmoString)) return std::make_unique<TQXmString>(a.str + b.str);
      if (Both(a, b, qxmoVector)) {
        const vectord3 u = a.GetVector(), v = b.GetVector();
        return MakeVector({u[0] + s * v[0], u[1] + s * v[1], u[2] + s * v[2]});
      }
      if (Both(a, b, qxmoVector2)) {
        const vectord2 u = a.GetVector2(), v = b.GetVector2();
        return MakeVector2(u[0] + s * v[0], u[1] + s * v[1]);
      }
      break;
    }
    case ttMul:
      if (numbers) return MakeNumber(a.num * b.num);
      // Tries both orders, so v * 2 and 2 * v work alike. Two vectors contain no number to act as
      // the factor, so they fall through to Mismatch.
      for (const auto& [v, f] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (!f->Has(qxmoNumber)) continue;
        if (v->Has(qxmoVector)) {
          const vectord3 u = v->GetVector();
          return MakeVector({u[0] * f->num, u[1] * f->num, u[2] * f->num});
        }
        if (v->Has(qxmoVector2)) {
          const vectord2 u = v->GetVector2();
          return MakeVector2(u[0] * f->num, u[1] * f->num);
        }
      }
      break;
    case ttDiv:
      // Zero is not tested for here, in contrast to the whole-number operators below, where
      // IntegerOperation raises "Division by zero".
      if (numbers) return MakeNumber(a.num / b.num);
      if (b.Has(qxmoNumber) && a.Has(qxmoVector)) {
        const double r = 1 / b.num;
        const vectord3 u = a.GetVector();
        return MakeVector({u[0] * r, u[1] * r, u[2] * r});
      }
      if (b.Has(qxmoNumber) && a.Has(qxmoVector2)) {
        const double r = 1 / b.num;
        const vectord2 u = a.GetVector2();
        return MakeVector2(u[0] * r, u[1] * r);
      }
      break;
    // Equality and inequality accept operands of any kind, so these two cases cannot reach
    // Mismatch.
    case ttEqual: return Boolean(Equal(a, b));
    case ttNotEqual: return Boolean(!Equal(a, b));
    case ttLT:
      if (numbers) return Boolean(a.num < b.num);
      break;
    case ttLE:
      if (numbers) return Boolean(a.num <= b.num);
      break;
    case ttGT:
      if (numbers) return Boolean(a.num > b.num);
      break;
    case ttGE:
      if (numbers) return Boolean(a.num >= b.num);
      break;
    case ttAnd:
      if (Both(a, b, qxmoBool)) return Boolean(a.boolean && b.boolean);
      break;
    case ttOr:
      if (Both(a, b, qxmoBool)) return Boolean(a.boolean || b.boolean);
      break;
    case ttXOr:
      if (Both(a, b, qxmoBool)) return Boolean(a.boolean != b.boolean);
      break;
    case ttIntDiv:
    case ttMod:
    case ttShl:
    case ttShr:
      if (numbers) return IntegerOperation(op, a, b);
      break;
    case ttIs: return Boolean(IsOfKind(a, b));
    default:
      throw EScriptError("Operator " + TokenToText(op) + " is not supported");
  }
  // Each case that breaks out of the switch had operands of the wrong kind; an unknown operator
  // has already thrown in the default branch.
  Mismatch(op, a, b);
}

TValueRef TStepInterpreter::EvaluateBody(TASTNode* node)
{
  // The guard lives for the whole call and so covers the nested evaluations, whereas Enter counts
  // this one node.
  TDepthGuard guard(*this);
  Enter();
  switch (node->kind) {
    case TASTKind::Num: {
      auto& literal = static_cast<TASTNode_Num&>(*node);
      // The object is made at the first evaluation, kept in the node and lent out from then on, so
      // a literal in a loop is allocated once. readOnly makes StoreVariable copy it instead of
      // taking it over.
      if (!literal.constant) {
        literal.constant = std::make_unique<TQXmNumber>(literal.num);
        literal.constant->readOnly = true;
      }
      return TValueRef::Lend(literal.constant.get());
    }
    case TASTKind::Str: {
      auto& literal = static_cast<TASTNode_Str&>(*node);
      if (!literal.constant) {
        literal.constant = std::make_unique<TQXmString>(literal.str);
        literal.constant->readOnly = true;
      }
      return TValueRef::Lend(literal.constant.get());
    }
    case TASTKind::Bool: return TValueRef::Own(Boolean(static_cast<TASTNode_Bool&>(*node).value));
    // An argument left empty still takes its place in the list, as nil, so later arguments keep
    // their positions.
    case TASTKind::EmptyParam: return TValueRef::Own(std::make_unique<TQXmNil>());
    case TASTKind::TypeDecl: return TValueRef::Own(TypeValue(static_cast<TASTNode_TypeDecl&>(*node).typeDecl));
    case TASTKind::Unary: return EvaluateUnary(static_cast<TASTNode_Unary&>(*node));
    case TASTKind::BinOp: return EvaluateBinary(static_cast<TASTNode_BinOp&>(*node));
    case TASTKind::Designator: return EvaluateDesignator(static_cast<TASTNode_Designator&>(*node));
    case TASTKind::FunctionCall:
      return EvaluateDesignator(*static_cast<TASTNode_FunctionCall&>(*node).designator);
    default: Fail("A statement stands where a value is expected");
  }
}

TValueRef TStepInterpreter::EvaluateUnary(TASTNode_Unary& node)
{
  // The operand is held in a local because it may own a temporary, which has to live until the
  // operation has read it.
  const TValueRef operand = Evaluate(node.expr.get());
  return TValueRef::Own(UnaryOperation(node.op, *operand.ptr));
}

TValueRef TStepInterpreter::EvaluateBinary(TASTNode_BinOp& node)
{
  // A chain a + b + c ... leans left in the tree: it is walked down by a loop and worked
  // off from its innermost operator, so that its length costs no depth. Each operator
  // counts as one evaluation of its node, as if it had been evaluated on its own.
  std::vector<TASTNode_BinOp*> chain{&node};
  // For a + b + c the chain holds the outer node, then a + b. The loop below runs it backwards: a
  // is evaluated first, b is added, then c. The first node was already counted by EvaluateBody, so
  // Enter is called for the further ones.
  while (chain.back()->left && chain.back()->left->kind == TASTKind::BinOp) {
    Enter();
    chain.push_back(static_cast<TASTNode_BinOp*>(chain.back()->left.get()));
  }
  TValueRef left = Evaluate(chain.back()->left.get());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    TASTNode_BinOp& step = **it;
    // Each step is tied to its own node, so an error in the middle of a long chain is reported at
    // that operator and not at the outermost one.
    left = Located(&step, [&] { return ApplyBinary(step, std::move(left)); });
  }
  return left;
}

TValueRef TStepInterpreter::ApplyBinary(TASTNode_BinOp& node, TValueRef left)
{
  // Both sides first, left before right: AND and OR do not short-circuit.
  const TValueRef right = Evaluate(node.right.get());
  // AS checks and converts nothing: the left value is handed on as it came, so a lent variable
  // stays lent and can still be shared by an assignment.
  if (node.op == ttAs) {
    if (!IsOfKind(*left.ptr, *right.ptr))
      throw EScriptError(std::string("Invalid type cast with AS: ") + KindName(*left.ptr));
    return left;
  }
  return TValueRef::Own(BinaryOperation(node.op, *left.ptr, *right.ptr));
}

// Fills two parallel lists: values keeps temporaries alive, params holds the bare pointers that
// functions take. The caller must keep values as long as it uses params. An element without an
// argument list leaves both empty.
void TStepInterpreter::EvaluateArguments(TASTNode_Designator& element, std::vector<TValueRef>& values,
                                         TQXmParams& params)
{
  if (!element.right) return;
  const auto& items = element.right->params;
  values.reserve(items.size());
  params.reserve(items.size());
  for (const TASTNodePtr& item : items) {
    values.push_back(Evaluate(item.get()));
    params.push_back(values.back().ptr);
  }
}

void ResolveDesignator(TASTNode_Designator& element)
{
  // -2 marks an element not looked up yet. Afterwards builtin is an index from 0 up or a negative
  // value for a name that is no built-in, so the search is done once per node. Lower case makes
  // names independent of case.
  if (element.builtin != -2) return;
  element.lowerIdent = LowerCase(element.ident);
  element.builtin = FindBuiltin(element.lowerIdent);
}

// Needs lowerIdent, so ResolveDesignator must have run. On success the slot is kept in the node
// together with this interpreter's id, since the slot belongs to this interpreter's list.
TStepInterpreter::TVariable* TStepInterpreter::LookUpVariable(TASTNode_Designator& element)
{
  const auto it = VariablesList.find(element.lowerIdent);
  if (it == VariablesList.end()) return nullptr;
  // Entries are never removed while the interpreter lives, so the slot stays valid.
  element.variableOwner = id_;
  element.variable = &it->second;
  return &it->second;
}

TValueRef TStepInterpreter::EvaluateDesignator(TASTNode_Designator& designator)
{
  ResolveDesignator(designator);
  TValueRef current;
  {
    std::vector<TValueRef> values;
    TQXmParams params;
    EvaluateArguments(designator, values, params);
    // A built-in goes first. If it gives null, current stays empty and the name is still tried as
    // a variable below.
    if (designator.builtin >= 0)
      if (TQXmObjectPtr result = Call([&] { return designator.ident; }, [&] {
            return CallBuiltin(designator.builtin, &params, context_);
          }))
        current = TValueRef::Own(std::move(result));
  }
  // A name with an argument list cannot mean a variable. The variable's handle is lent along with
  // the object, so that StoreVariable can share a value that is not an atom.
  if (!current.ptr && !designator.right)
    if (TVariable* variable = FindVariable(designator))
      current = TValueRef::Lend(variable->value.get(), &variable->value);
  if (!current.ptr) Fail("Cannot find: " + designator.ident);
  // An index element has no name of its own: a message names it by the last named element
  // and the indices since (made only when needed, as loops index all the time).
  const std::string* named = &designator.ident;
  int32_t indexedSince = 0;
  for (TASTNode_Designator* e = designator.left.get(); e; e = e->left.get()) {
    ResolveDesignator(*e);
    std::vector<TValueRef> values;
    TQXmParams params;
    EvaluateArguments(*e, values, params);
    // Comes before the member is read, at every link, as the object reached so far may refer to
    // records.
    current->CheckRecordsPresent();
    const auto name = [&] {
      return e->ident.empty() ? IndexName(*named, indexedSince, params) : e->ident;
    };
    TQXmObjectPtr result =
        Call(name, [&] { return current->CallFunctionGetProperty(e->lowerIdent, params); });
    if (!result) Fail("Function failed: " + name());
    // The old value is released here, after the member has been read from it; a temporary must not
    // go earlier.
    current = TValueRef::Own(std::move(result));
    if (e->ident.empty()) {
      // In a.b[1][2] the first index is named "b[1]" and the second "b[...][2]"; a named element
      // starts the count again.
      ++indexedSince;
    } else {
      named = &e->ident;
      indexedSince = 0;
    }
  }
  return current;
}

// The elements hang on left in reading order: for a.b.c := v, target is a, its left is b and that
// one's left is c. Members up to b are read, and c is set on the result. The value was evaluated
// by the caller before any part of the target.
void TStepInterpreter::AssignTo(TASTNode_Designator& target, TValueRef value)
{
  Enter();
  ResolveDesignator(target);
  if (!target.left) {
    if (target.right) Fail("Cannot assign to a function call: " + target.ident);
    // A built-in answering without arguments is a system name, not a variable.
    if (target.builtin >= 0 && BuiltinTakesNoArguments(target.builtin))
      Fail("Cannot assign to a system variable: " + target.ident);
    StoreVariable(target, std::move(value));
    return;
  }
  TValueRef current;
  {
    std::vector<TValueRef> values;
    TQXmParams params;
    EvaluateArguments(target, values, params);
    // As in EvaluateDesignator, a built-in comes before a variable of the same name, and a null
    // answer leads on to the variable.
    if (target.builtin >= 0)
      if (TQXmObjectPtr result = CallBuiltin(target.builtin, &params, context_))
        current = TValueRef::Own(std::move(result));
    if (!current.ptr) {
      TVariable* variable = FindVariable(target);
      if (!variable) Fail("Could not find variable: " + target.ident);
      current = TValueRef::Lend(variable->value.get(), &variable->value);
      if (target.right) {
        current->CheckRecordsPresent();
        TQXmObjectPtr result = current->CallFunctionGetProperty(target.lowerIdent, params);
        if (!result) Fail("Function error: " + target.ident);
        current = TValueRef::Own(std::move(result));
      }
    }
  }
  TASTNode_Designator* before = &target;
  TASTNode_Designator* e = target.left.get();
  // Stops at the last element, which is to be set, not read. before trails one step behind,
  // because an index element has an empty name and could not be named in a message.
  for (; e->left; before = e, e = e->left.get()) {
    ResolveDesignator(*e);
    std::vector<TValueRef> values;
    TQXmParams params;
    EvaluateArguments(*e, values, params);
    current->CheckRecordsPresent();
    TQXmObjectPtr result = current->CallFunctionGetProperty(e->lowerIdent, params);
    if (!result) Fail("Function error: " + before->ident);
    current = TValueRef::Own(std::move(result));
  }
  ResolveDesignator(*e);
  // An index has arguments but no name, so a[2] := v passes while a.f(2) := v is refused.
  if (e->right && !e->ident.empty()) Fail("Cannot assign to a function call: " + e->ident);
  std::vector<TValueRef> values;
  TQXmParams params;
  EvaluateArguments(*e, values, params);
  current->CheckRecordsPresent();
  // The object itself decides whether the property can be set; false becomes a script error naming
  // the element before it.
  if (!current->SetProperty(e->lowerIdent, params, *value.ptr)) Fail("Property error: " + before->ident);
}

namespace {

// Puts atom v into held, an atom of the same class; an owned temporary gives up its text.
void TakeAtom(TQXmObject& held, TQXmObject& v, bool owned)
{
  held.objType = v.objType;
  held.num = v.num;
  held.boolean = v.boolean;
  held.vect = v.vect;
  // Swapping hands over the text without copying it; the old text goes away with the temporary. A
  // value that is not owned must keep its text, so that is copied.
  if (owned) {
    held.str.swap(v.str);
  } else if (v.Has(qxmoString)) {
    held.str = v.str;
  }
}

// t := t + expression, t a plain name that is no built-in.
bool AppendShape(TASTNode_Assign& assign)
{
  TASTNode_Designator& target = *assign.left;
  // The match is on the tree as parsed: s := s + (a + b) fits, but s := s + a + b does not,
  // because its left operand is the sum s + a.
  if (target.left || target.right || assign.right->kind != TASTKind::BinOp) return false;
  auto& sum = static_cast<TASTNode_BinOp&>(*assign.right);
  if (sum.op != ttPlus || sum.left->kind != TASTKind::FunctionCall) return false;
  auto& call = static_cast<TASTNode_FunctionCall&>(*sum.left);
  TASTNode_Designator& source = *call.designator;
  if (call.parameters || source.left || source.right) return false;
  ResolveDesignator(target);
  ResolveDesignator(source);
  // A built-in of that name could answer in place of the variable, so both sides must be free of
  // one. Comparing lowerIdent lets S := s + x match.
  return source.builtin < 0 && target.builtin < 0 && source.lowerIdent == target.lowerIdent;
}

}  // namespace

void TStepInterpreter::StoreVariable(TASTNode_Designator& target, TValueRef value)
{
  TVariable* variable = FindVariable(target);
  if (!variable) variable = &VariablesList.try_emplace(target.lowerIdent).first->second;
  // x := x leaves the object alone; going on would copy or swap a value with itself.
  if (variable->value.get() == value.ptr) return;
  TQXmObject& v = *value.ptr;
  // A readOnly object is never taken over, even when owned, as the variable's value must stay
  // writable.
  const bool owned = value.owned && !v.readOnly;
  if (v.IsAtom()) {
    // An atom is copied: into the variable's own atom of the same class when it has one.
    TQXmObject* held = variable->value.get();
    // Reusing the variable's object saves an allocation per assignment in loops. The kinds must be
    // equal, since the object's class cannot change; otherwise a new object replaces it below.
    if (held && held->objType == v.objType) {
      TakeAtom(*held, v, owned);
      return;
    }
    if (owned) {
      variable->value = std::move(value.owned);
      return;
    }
    TQXmObjectPtr copy = v.NewOfSameClass();
    copy->CopyFrom(v);
    variable->value = std::move(copy);
    return;
  }
  if (owned) {
    variable->value = std::move(value.owned);
  } else if (value.holder) {
    // A value that is no atom is shared: the handle is copied, not the object, so after b := a a
    // change made through b shows in a too.
    variable->value = *value.holder;
  } else {
    // Reached for a lent value without a handle to share, or an owned one that is readOnly.
    Fail("This value cannot be stored in a variable");
  }
}

// Carries out s := s + tail by extending the variable's text, so building a long text in a loop
// does not copy it at each step. It returns false before evaluating anything, so the caller can
// then run the assignment the ordinary way without side effects happening twice.
bool TStepInterpreter::AppendInPlace(TASTNode_Assign& assign)
{
  // The shape depends on the tree alone, so it is worked out once per node; a negative value means
  // not yet.
  if (assign.appendShape < 0) assign.appendShape = AppendShape(assign) ? 1 : 0;
  if (assign.appendShape == 0) return false;
  TASTNode_Designator& target = *assign.left;
  TVariable* variable = FindVariable(target);
  // The variable's content can change between runs, so this is tested each time, unlike the shape.
  if (!variable || !variable->value || variable->value->objType != QXmKind(qxmoString)) return false;
  auto& sum = static_cast<TASTNode_BinOp&>(*assign.right);
  const TValueRef tail = Evaluate(sum.right.get());
  TQXmObject& text = *variable->value;
  // Called for its error: a text plus anything but a text ends in Mismatch, so the script gets the
  // same message and position as from an ordinary sum.
  if (!tail->Has(qxmoString)) Located(&sum, [&] { return BinaryOperation(ttPlus, text, *tail.ptr); });
  // In s := s + s the tail is the variable's own object, and appending a string to itself is well
  // defined.
  text.str += tail->str;
  return true;
}
