#pragma once
// Turns the lines of a script into a syntax tree by recursive descent, stopping at the
// first point where the text cannot go on:
//
//   program    = [PROGRAM ident ";"] compound "."
//   compound   = BEGIN statement {";" statement} END
//   statement  = compound | IF expr THEN statement [ELSE statement] | WHILE expr DO statement
//              | REPEAT statement {";" statement} UNTIL expr
//              | FOR designator ":=" expr (TO | DOWNTO) expr DO statement
//              | BREAK | CONTINUE | designator [":=" expr] | (empty)
//   expr       = simple {("=" | "<>" | "<" | "<=" | ">" | ">=" | AS | IS | IN) simple}
//   simple     = ["+" | "-"] term {("+" | "-" | OR | XOR) term}
//   term       = factor {("*" | "/" | AND | DIV | MOD | SHL | SHR) factor}
//   factor     = "(" expr ")" | TRUE | FALSE | NOT factor | number | string | type word
//              | designator ["(" list ")"]
//   designator = ident ["(" list ")"] {"." ident ["(" list ")"] | "[" list "]"}
//
// Nesting (blocks, statements inside statements, parentheses, arguments, NOT) is bounded
// (kMaxNesting levels), so a hostile text gives an error, never a stack overflow in the
// parser or later in the interpreter. A chain of operators of one precedence (a + b + c
// ...) is read by a loop and leans left in the tree: its length is no nesting.

#include <memory>
#include <string>
#include <vector>

#include "framework/return_struct.h"
#include "script/lexer.h"
#include "script/syntax_tree.h"

class TParser {
public:
  static constexpr int kMaxNesting = 500;

  explicit TParser(const std::vector<std::string>& inputStr);

  // Parses the script once. rtOK with the tree ready for TakeTree, or rtFatal with title
  // "Parser error" and a subtitle giving line, column and length (from 1) of the token
  // where the text went wrong, the kind expected there and the text found.
  TReturnStruct& Parse(TReturnStruct& result);
  // The parsed program; the caller owns it.
  std::unique_ptr<TASTNode_Program> TakeTree() { return std::move(tree); }

  bool aborted = false;
  TTokenType errorExpectedToken = ttNone;

private:
  class TNestingGuard;

  void NextToken();
  bool Eat(TTokenType kind);
  bool Is(TTokenType kind) const { return CurrentToken.tokenType == kind; }
  template <class T>
  std::unique_ptr<T> NewNode();
  bool Deeper();

  std::unique_ptr<TASTNode_Program> Program();
  std::unique_ptr<TASTNode_Compound> Compound();
  std::unique_ptr<TASTNode_StatementList> StatementList();
  TASTNodePtr Statement();
  TASTNodePtr IfStatement();
  TASTNodePtr WhileStatement();
  TASTNodePtr RepeatStatement();
  TASTNodePtr ForStatement();
  TASTNodePtr IdentifierStatement();
  std::unique_ptr<TASTNode_Designator> Designator();
  std::unique_ptr<TASTNode_ExpressionList> ExpressionList();
  TASTNodePtr Expression();
  TASTNodePtr SimpleExpression();
  TASTNodePtr Term();
  TASTNodePtr Factor();
  TASTNodePtr Number();
  TASTNodePtr FunctionCall();

  TLexer FLexer;
  TToken CurrentToken;
  std::unique_ptr<TASTNode_Program> tree;
  int nesting_ = 0;
  bool tooDeep_ = false;
};
