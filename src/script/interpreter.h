#pragma once
// Runs a parsed script: whole (Interpret) or one statement per call (NextStep). Holds the
// script's variables, walks the statements and evaluates expressions, names and
// assignments over the values of the object model and the built-in functions.
//
// Values in hand are either lent (a variable's own object or a literal's shared one,
// never freed by the reader) or owned temporaries, released as soon as they are used.
// Variables own their objects; a wrapper may be held by several variables at once.
//
// A run lets the program process its window messages every ~20 ms (the context's hook)
// and stops at its next evaluation once `running` is false. Nesting is bounded, so a
// run never overflows the stack.

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/return_struct.h"
#include "script/builtins.h"
#include "script/script_error.h"
#include "script/syntax_tree.h"
#include "script/values.h"

// A value in hand: lent (holder is the variable's handle when it is one) or owned.
struct TValueRef {
  TQXmObject* ptr = nullptr;
  TQXmObjectPtr owned;
  const std::shared_ptr<TQXmObject>* holder = nullptr;

  static TValueRef Own(TQXmObjectPtr p)
  {
    TValueRef r;
    r.ptr = p.get();
    r.owned = std::move(p);
    return r;
  }
  static TValueRef Lend(TQXmObject* p, const std::shared_ptr<TQXmObject>* h = nullptr)
  {
    TValueRef r;
    r.ptr = p;
    r.holder = h;
    return r;
  }
  TQXmObject* operator->() const { return ptr; }
};

class TStepInterpreter {
public:
  // Nodes evaluated inside one another before the run stops with an error.
  static constexpr int kMaxDepth = 2000;

  explicit TStepInterpreter(TScriptContext& context);
  ~TStepInterpreter();
  TStepInterpreter(const TStepInterpreter&) = delete;
  TStepInterpreter& operator=(const TStepInterpreter&) = delete;

  // Runs the whole program: rtOK, or rtFatal with title "Run-time Error" and a subtitle
  // giving the line and column (from 1) of the failing node and what failed.
  TReturnStruct& Interpret(TReturnStruct& result);
  // Prepares single stepping over the tree.
  void Initialize();
  // Performs one statement (a WHILE or REPEAT loop is one statement; FOR, IF and blocks
  // are entered). rtFatal on a run-time error as Interpret. After the last statement
  // Finished() holds and a further step does nothing.
  TReturnStruct& NextStep(TReturnStruct& result);
  bool Finished() const { return nodeStack.empty(); }

  TASTNode* tree = nullptr;  // the program; the caller owns it
  bool running = false;  // false makes the next evaluation stop the run
  std::string errorDescription;
  TASTNode* currentNode = nullptr;  // the node taken by the last step

private:
  struct TVariable {
    std::shared_ptr<TQXmObject> value;
  };
  // Counts one level of nested evaluation while it lives; past kMaxDepth the run fails.
  class TDepthGuard {
  public:
    explicit TDepthGuard(TStepInterpreter& owner) : owner_(owner)
    {
      if (++owner_.depth_ > kMaxDepth) {
        --owner_.depth_;
        owner_.Fail("The script nests too deeply");
      }
    }
    ~TDepthGuard() { --owner_.depth_; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

  private:
    TStepInterpreter& owner_;
  };

  // Statements give no value; expressions give one.
  void Execute(TASTNode* node);
  void ExecuteBody(TASTNode* node);
  TValueRef Evaluate(TASTNode* node);
  TValueRef EvaluateBody(TASTNode* node);
  // The common prologue of every evaluation: messages now and then, the stop request.
  void Enter()
  {
    if (!Tick()) Fail("Running interrupted by user");
  }
  [[noreturn]] void Fail(const std::string& description);
  // The result of a built-in or member call; memory running out in it stops the run with
  // the function's name (asked of function only then).
  template <class Name, class Body>
  TQXmObjectPtr Call(Name&& function, Body&& body)
  {
    try {
      return body();
    } catch (const std::bad_alloc&) {
      Fail("Out of memory in function: " + function());
    }
  }

  void ExecuteFor(TASTNode_For& node);
  void ExecuteWhile(TASTNode_While& node);
  void ExecuteRepeat(TASTNode_Repeat& node);
  bool Condition(TASTNode* expr);
  double Bound(TASTNode* expr);
  // One loop round's end: answers whether the loop must be left.
  bool LeaveLoop();
  // Stepping: BREAK and CONTINUE act on the nearest FOR being stepped.
  void StepBreakOrContinue(bool isBreak);
  void StepFor(TASTNode_For& node);
  void StepOnce();
  void DropEmptyEntries();

  // Expressions (expressions.cpp).
  TValueRef EvaluateUnary(TASTNode_Unary& node);
  TValueRef EvaluateBinary(TASTNode_BinOp& node);
  // One operator of a chain over the value of what stands left of it.
  TValueRef ApplyBinary(TASTNode_BinOp& node, TValueRef left);
  TValueRef EvaluateDesignator(TASTNode_Designator& designator);
  void EvaluateArguments(TASTNode_Designator& element, std::vector<TValueRef>& values, TQXmParams& params);
  void AssignTo(TASTNode_Designator& target, TValueRef value);
  void StoreVariable(TASTNode_Designator& target, TValueRef value);
  // t := t + s for a string variable t appends s in place (a loop building a text stays
  // linear); false when the statement has another shape and runs as usual.
  bool AppendInPlace(TASTNode_Assign& assign);

  // Plain arithmetic without making values (numeric_path.cpp): literals, variables that
  // hold numbers, + - * / DIV MOD SHL SHR and signs over them, and comparisons of such
  // numbers. Each answers false, having changed nothing the script can see, when the node
  // has another shape, a value is no number, an operator would fail or the run must stop:
  // the general path then takes the node and gives its result or its error.

  // A comparison in a condition.
  bool ComparisonOf(TASTNode* node, bool& value);
  // x := arithmetic, for a plain variable x that already holds a number.
  bool AssignNumber(TASTNode_Assign& assign);
  // The value of an arithmetic expression (or comparison, 1 or 0) through its compiled
  // steps, compiled first when they are not yet those of this interpreter.
  bool RunCode(TASTNode* root, double& value);
  bool EmitSteps(TASTNode* node, TNumericCode& code);
  // The steps that give node's value as the operand of op.
  bool EmitOperand(TASTNode* node, uint8_t op, TNumericCode& code);
  // The variable a plain name (no built-in) stands for when it holds a number, or null.
  TVariable* NumberVariable(TASTNode_Designator& target);
  // Stores a number into a variable holding one, as the general path would; fresh: the
  // number is a computed result rather than one lent by a literal or a FOR counter.
  void StoreNumber(TVariable& variable, double value, bool fresh)
  {
    TQXmObject& held = *variable.value;
    held.num = value;
    held.boolean = false;
    held.vect = {0, 0, 0};
    // A new result hands over its empty text; a lent number leaves the held text alone.
    if (fresh) held.str.clear();
  }
  // The ticks of nodes evaluated at once, with messages when they pass a multiple of
  // 1024; false once the run is asked to stop.
  bool Ticks(int32_t nodes)
  {
    const uint32_t before = ticks_;
    ticks_ += uint32_t(nodes);
    if ((before >> 10) != (ticks_ >> 10)) context_.KeepResponsive();
    return running;
  }
  // Window messages every 1024 nodes at most, and then only every ~20 ms; false once the
  // run is asked to stop.
  bool Tick()
  {
    if ((++ticks_ & 1023) == 0) context_.KeepResponsive();
    return running;
  }
  // The variable a name stands for, or null; found by name once, then through the slot
  // the name keeps for this interpreter.
  TVariable* FindVariable(TASTNode_Designator& element)
  {
    if (element.variableOwner == id_) return static_cast<TVariable*>(element.variable);
    return LookUpVariable(element);
  }
  TVariable* LookUpVariable(TASTNode_Designator& element);

  TScriptContext& context_;
  std::unordered_map<std::string, TVariable> VariablesList;  // keyed by lower-cased name
  uint64_t id_;
  bool breakFlag = false;
  bool continueFlag = false;
  // Statements still to be stepped, the next on top; loop entries mark a FOR being stepped.
  struct TStepEntry {
    TASTNode* node;
    bool loop;
  };
  std::vector<TStepEntry> nodeStack;
  int depth_ = 0;
  uint32_t ticks_ = 0;
};
