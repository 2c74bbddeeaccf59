#pragma once
// The syntax tree of a parsed script: one node class per statement or expression
// construct. Every node owns its children. Each node keeps the line and column (from 0)
// of the token it starts at, so that run-time errors can say where they happened.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/token.h"

enum class TASTKind : uint8_t {
  Program, Compound, StatementList, Assign, ProcedureCall, If, For, While, Repeat, Break,
  Continue, Noop, Num, Str, Bool, TypeDecl, Unary, BinOp, Designator, FunctionCall,
  ExpressionList, EmptyParam,
};

class TASTNode {
public:
  explicit TASTNode(TASTKind k) : kind(k) {}
  virtual ~TASTNode() = default;
  TASTNode(const TASTNode&) = delete;
  TASTNode& operator=(const TASTNode&) = delete;

  // The caption a tree view shows for the node ("PROGRAM", "BINARY: +", ...).
  virtual std::string Caption() const = 0;
  // The present children in the order a tree view lists them.
  virtual std::vector<const TASTNode*> Children() const { return {}; }

  const TASTKind kind;
  int32_t line = 0;
  int32_t col = 0;
};
using TASTNodePtr = std::unique_ptr<TASTNode>;

class TASTNode_ExpressionList;
class TASTNode_StatementList;

// A name, or an index (empty ident), with its argument or index list; `left` is the next
// element of the chain a.b[1].c(2).
class TASTNode_Designator : public TASTNode {
public:
  TASTNode_Designator() : TASTNode(TASTKind::Designator) {}
  ~TASTNode_Designator() override;
  std::string Caption() const override { return "DESIGNATOR " + ident; }
  std::vector<const TASTNode*> Children() const override;

  std::string ident;
  std::unique_ptr<TASTNode_Designator> left;
  std::unique_ptr<TASTNode_ExpressionList> right;
  // Filled on first evaluation: the name lower-cased, its built-in entry (-2 unknown
  // yet, -1 none) and the variable it named for the interpreter of that id.
  std::string lowerIdent;
  int32_t builtin = -2;
  uint64_t variableOwner = 0;
  void* variable = nullptr;
};

class TASTNode_ExpressionList : public TASTNode {
public:
  TASTNode_ExpressionList() : TASTNode(TASTKind::ExpressionList) {}
  std::string Caption() const override { return "EXPRESSION_LIST"; }
  std::vector<const TASTNode*> Children() const override;
  std::vector<TASTNodePtr> params;
};

class TASTNode_StatementList : public TASTNode {
public:
  TASTNode_StatementList() : TASTNode(TASTKind::StatementList) {}
  std::string Caption() const override { return "STATEMENT_LIST"; }
  std::vector<const TASTNode*> Children() const override;
  std::vector<TASTNodePtr> statements;
};

class TASTNode_Compound : public TASTNode {
public:
  TASTNode_Compound() : TASTNode(TASTKind::Compound) {}
  std::string Caption() const override { return "BEGIN"; }
  std::vector<const TASTNode*> Children() const override;
  std::unique_ptr<TASTNode_StatementList> statementList;
};

class TASTNode_Program : public TASTNode {
public:
  TASTNode_Program() : TASTNode(TASTKind::Program) {}
  std::string Caption() const override { return "PROGRAM"; }
  std::vector<const TASTNode*> Children() const override;
  std::string program_name;
  std::unique_ptr<TASTNode_Compound> block;
};

class TASTNode_Assign : public TASTNode {
public:
  TASTNode_Assign() : TASTNode(TASTKind::Assign) {}
  std::string Caption() const override { return "ASSIGN"; }
  std::vector<const TASTNode*> Children() const override;
  std::unique_ptr<TASTNode_Designator> left;
  TASTNodePtr right;
  // Whether the statement reads t := t + expression for a plain name t (-1 not known yet).
  int8_t appendShape = -1;
};

class TASTNode_ProcedureCall : public TASTNode {
public:
  TASTNode_ProcedureCall() : TASTNode(TASTKind::ProcedureCall) {}
  std::string Caption() const override { return "PROCEDURE"; }
  std::vector<const TASTNode*> Children() const override;
  std::unique_ptr<TASTNode_Designator> designator;
};

class TASTNode_If : public TASTNode {
public:
  TASTNode_If() : TASTNode(TASTKind::If) {}
  std::string Caption() const override { return "IF THEN ELSE"; }
  std::vector<const TASTNode*> Children() const override;
  TASTNodePtr expr, left, right;
};

class TASTNode_For : public TASTNode {
public:
  TASTNode_For() : TASTNode(TASTKind::For) {}
  std::string Caption() const override { return dir > 0 ? "FOR TO" : "FOR DOWNTO"; }
  std::vector<const TASTNode*> Children() const override;
  std::unique_ptr<TASTNode_Designator> left;
  TASTNodePtr exprFor, exprTo, right;
  int32_t dir = 0;  // 1 TO, -1 DOWNTO, 0 when the parser found neither
  // Working state of single stepping: the counter and end value, set when the loop is
  // first taken and cleared when it ends.
  double fromValue = 0;
  double toValue = 0;
  bool initialized = false;
};

class TASTNode_While : public TASTNode {
public:
  TASTNode_While() : TASTNode(TASTKind::While) {}
  std::string Caption() const override { return "WHILE"; }
  std::vector<const TASTNode*> Children() const override;
  TASTNodePtr expr, right;
};

class TASTNode_Repeat : public TASTNode {
public:
  TASTNode_Repeat() : TASTNode(TASTKind::Repeat) {}
  std::string Caption() const override { return "REPEAT"; }
  std::vector<const TASTNode*> Children() const override;
  std::unique_ptr<TASTNode_StatementList> statementList;
  TASTNodePtr expr;
};

class TASTNode_Break : public TASTNode {
public:
  TASTNode_Break() : TASTNode(TASTKind::Break) {}
  std::string Caption() const override { return "BREAK"; }
};

class TASTNode_Continue : public TASTNode {
public:
  TASTNode_Continue() : TASTNode(TASTKind::Continue) {}
  std::string Caption() const override { return "CONTINUE"; }
};

class TASTNode_Noop : public TASTNode {
public:
  TASTNode_Noop() : TASTNode(TASTKind::Noop) {}
  std::string Caption() const override { return "EMPTY"; }
};

class TQXmObject;

// Plain arithmetic (a comparison at most at its root) compiled for the interpreter's
// numeric path: postfix steps, made on first evaluation for the interpreter of that id.
// Each step takes one operand from its source (the stack, a literal or a variable):
// pushed as it is or negated, or as the right side of an operator whose left side is
// the top of the stack.
struct TNumericStep {
  uint8_t op = 0;
  uint8_t source = 0;
  double value = 0;  // a literal's
  void* variable = nullptr;  // a variable's slot in the interpreter
};
struct TNumericCode {
  int8_t shape = -1;  // whether the expression is plain arithmetic (-1 not known yet)
  uint64_t owner = 0;
  int32_t nodes = 0;  // nodes of the expression, each a tick of the run
  std::vector<TNumericStep> steps;
};

class TASTNode_Num : public TASTNode {
public:
  TASTNode_Num();
  ~TASTNode_Num() override;
  std::string Caption() const override;
  double num = 0;
  // The literal's value, made once and lent to every evaluation.
  std::unique_ptr<TQXmObject> constant;
};

class TASTNode_Str : public TASTNode {
public:
  TASTNode_Str();
  ~TASTNode_Str() override;
  std::string Caption() const override { return "STRING: " + str; }
  std::string str;
  std::unique_ptr<TQXmObject> constant;
};

class TASTNode_Bool : public TASTNode {
public:
  TASTNode_Bool() : TASTNode(TASTKind::Bool) {}
  std::string Caption() const override { return value ? "BOOLEAN: TRUE" : "BOOLEAN: FALSE"; }
  bool value = false;
};

class TASTNode_TypeDecl : public TASTNode {
public:
  TASTNode_TypeDecl() : TASTNode(TASTKind::TypeDecl) {}
  std::string Caption() const override { return "TYPE: " + TokenToText(typeDecl); }
  TTokenType typeDecl = ttNil;
};

class TASTNode_Unary : public TASTNode {
public:
  TASTNode_Unary() : TASTNode(TASTKind::Unary) {}
  std::string Caption() const override { return "UNARY: " + TokenToText(op); }
  std::vector<const TASTNode*> Children() const override;
  TTokenType op = ttPlus;
  TASTNodePtr expr;
  TNumericCode numeric;
};

// A binary operator; a chain a + b + c leans left: ((a + b) + c).
class TASTNode_BinOp : public TASTNode {
public:
  TASTNode_BinOp() : TASTNode(TASTKind::BinOp) {}
  ~TASTNode_BinOp() override;
  std::string Caption() const override { return "BINARY: " + TokenToText(op); }
  std::vector<const TASTNode*> Children() const override;
  TTokenType op = ttPlus;
  TASTNodePtr left, right;
  TNumericCode numeric;
};

class TASTNode_FunctionCall : public TASTNode {
public:
  TASTNode_FunctionCall() : TASTNode(TASTKind::FunctionCall) {}
  std::string Caption() const override { return "FUNCTION"; }
  std::vector<const TASTNode*> Children() const override;
  std::unique_ptr<TASTNode_Designator> designator;
  std::unique_ptr<TASTNode_ExpressionList> parameters;
};

class TASTNode_EmptyParam : public TASTNode {
public:
  TASTNode_EmptyParam() : TASTNode(TASTKind::EmptyParam) {}
  std::string Caption() const override { return "EMPTY PARAM"; }
};
