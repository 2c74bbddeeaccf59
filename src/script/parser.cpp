/*
 * Turns the lexer's tokens into a syntax tree by recursive descent, deciding on one token of
 * lookahead held in CurrentToken. Control runs from Parse through Program and the statement rules
 * down to Factor, and the operator precedence ends up in the shape of the tree. Failure is a
 * shared flag, not an exception: Eat, Deeper and Number set aborted, and the rules above test it
 * and return null. Parse then drops the tree and builds the message from the token at which
 * reading stopped.
 */
#include "script/parser.h"

#include <charconv>
#include <cstdint>

#include "framework/text/format_settings.h"

namespace {

bool IsRelational(TTokenType t)
{
  return t == ttEqual || t == ttNotEqual || t == ttLT || t == ttLE || t == ttGT || t == ttGE ||
         t == ttAs || t == ttIs || t == ttIn;
}
bool IsAdding(TTokenType t) { return t == ttPlus || t == ttMinus || t == ttOr || t == ttXOr; }
// "and" binds as tightly as "*", so "a < 1 and b" groups as "a < (1 and b)" unless the comparison
// stands in parentheses.
bool IsMultiplying(TTokenType t)
{
  return t == ttMul || t == ttDiv || t == ttAnd || t == ttIntDiv || t == ttMod || t == ttShl ||
         t == ttShr;
}
// Relies on the order of TTokenType: a kind placed between ttPatient and ttMeshEdge is taken for a
// type word.
bool IsTypeWord(TTokenType t) { return t == ttNil || (t >= ttPatient && t <= ttMeshEdge); }

bool AllDigits(std::string_view s, size_t from, size_t to)
{
  // An empty range counts as failure, which is how ReadReal refuses "1." and "1e".
  if (from >= to) return false;
  for (size_t k = from; k < to; ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  return true;
}

// Reads digits ["." digits] [("E"|"e") ["+"|"-"] digits] with "." as decimal separator;
// false for a missing digit group or a value beyond the Double range.
bool ReadReal(std::string_view s, double& value)
{
  const size_t dot = s.find('.');
  const size_t exp = s.find_first_of("Ee");
  // npos is the largest size_t, so the minimum falls back to the text's length without a point or
  // exponent. For "12.5e-3" dot is 2 and exp is 4; the groups checked are "12", "5" and, past the
  // sign, "3".
  const size_t intEnd = std::min(dot, std::min(exp, s.size()));
  if (!AllDigits(s, 0, intEnd)) return false;
  if (dot != std::string_view::npos && !AllDigits(s, dot + 1, std::min(exp, s.size()))) return false;
  if (exp != std::string_view::npos) {
    size_t from = exp + 1;
    if (from < s.size() && (s[from] == '+' || s[from] == '-')) ++from;
    if (!AllDigits(s, from, s.size())) return false;
  }
  // The digit groups are checked first because from_chars on its own also accepts forms such as
  // "1." and "inf".
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large fails.
    const bool tiny = exp != std::string_view::npos && s.find('-', exp) != std::string_view::npos;
    // from_chars leaves value untouched on this error, so it is set here: "1e-400" succeeds as 0,
    // "1e400" fails.
    value = 0;
    return tiny;
  }
  return ec == std::errc() && end == s.data() + s.size();
}

// "$" and up to eight hexadecimal digits as a 32-bit signed integer ("$FFFFFFFF" is -1).
bool ReadHex(std::string_view s, double& value)
{
  if (s.size() < 2 || s.size() > 9) return false;
  uint32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), v, 16);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  // The cast carries the top bit over as the sign: "$7FFFFFFF" is 2147483647, "$80000000" is
  // -2147483648.
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

// Counts one level of nesting while it lives; past the limit it aborts the parse.
class TParser::TNestingGuard {
public:
  // Must be constructed before Deeper is called, since it saves the count that Deeper raises. The
  // destructor puts it back on whichever return the rule takes, a refused level included.
  explicit TNestingGuard(TParser& p) : parser_(p), saved_(p.nesting_) {}
  ~TNestingGuard() { parser_.nesting_ = saved_; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
  TParser& parser_;
  int saved_;
};

TParser::TParser(const std::vector<std::string>& inputStr) : FLexer(TLexer::CreateStrings(inputStr)) {}

void TParser::NextToken()
{
  // GetNextToken fills only the fields a kind uses; without the reset, a token would keep the
  // value of the one before it.
  CurrentToken = TToken{};
  FLexer.GetNextToken(true, CurrentToken);
}

bool TParser::Eat(TTokenType kind)
{
  if (CurrentToken.tokenType == kind) {
    NextToken();
    return true;
  }
  // The mismatched token is not consumed, so it is still current for the caller. A later mismatch
  // replaces the expected kind.
  aborted = true;
  errorExpectedToken = kind;
  return false;
}

bool TParser::Deeper()
{
  // The raised count stays until the caller's guard restores it. A begin block used as a statement
  // costs two levels, one in Statement and one in Compound.
  if (++nesting_ <= kMaxNesting) return true;
  aborted = true;
  tooDeep_ = true;
  return false;
}

template <class T>
std::unique_ptr<T> TParser::NewNode()
{
  // Takes the position of the current token, so a rule calls this before it eats the first token
  // of its construct. Binary nodes are made while the operator is current and carry the operator's
  // position.
  auto node = std::make_unique<T>();
  node->line = CurrentToken.line;
  node->col = CurrentToken.col;
  return node;
}

// Meant for one run per parser, as neither aborted nor the lexer's position is reset here. Text
// after the final dot is not checked.
TReturnStruct& TParser::Parse(TReturnStruct& result)
{
  result.returnType = rtOK;
  errorExpectedToken = ttNone;
  NextToken();
  tree = Program();
  if (!aborted) return result;
  tree.reset();
  result.returnType = rtFatal;
  result.title = "Parser error";
  const std::string where = Format("Error at line: %d, column: %d, length: %d",
                                   {CurrentToken.line + 1, CurrentToken.col + 1, CurrentToken.len});
  if (tooDeep_) {
    result.subtitle = where + Format("\r\nThe script nests more than %d levels deep", {kMaxNesting});
    return result;
  }
  // Number aborts without setting an expected kind; the message then names the current token's own
  // kind.
  const TTokenType expected = errorExpectedToken == ttNone ? CurrentToken.tokenType : errorExpectedToken;
  result.subtitle = where + "\r\nExpected: '" + TokenToText(expected) + "', Found: '" + CurrentToken.value + "'";
  return result;
}

std::unique_ptr<TASTNode_Program> TParser::Program()
{
  auto node = NewNode<TASTNode_Program>();
  if (Is(ttProgram)) {
    // The header's steps and the compound run on whatever the step before gave.
    Eat(ttProgram);
    // The name is copied before Eat, which replaces CurrentToken.
    if (Is(ttIdent)) node->program_name = CurrentToken.value;
    Eat(ttIdent);
    Eat(ttSemi);
  }
  node->block = Compound();
  if (aborted || !Eat(ttDot)) return nullptr;
  return node;
}

std::unique_ptr<TASTNode_Compound> TParser::Compound()
{
  TNestingGuard guard(*this);
  if (!Deeper()) return nullptr;
  auto node = NewNode<TASTNode_Compound>();
  Eat(ttBegin);
  node->statementList = StatementList();
  if (aborted || !Eat(ttEnd)) return nullptr;
  return node;
}

std::unique_ptr<TASTNode_StatementList> TParser::StatementList()
{
  auto node = NewNode<TASTNode_StatementList>();
  for (;;) {
    TASTNodePtr statement = Statement();
    if (aborted) return nullptr;
    // A null without aborted comes from a reserved word, which is still current. It is no
    // semicolon, so the list ends and the Eat of "end" or "until" in the caller fails on it.
    if (statement) node->statements.push_back(std::move(statement));
    if (!Is(ttSemi)) return node;
    Eat(ttSemi);
  }
}

TASTNodePtr TParser::Statement()
{
  TNestingGuard guard(*this);
  if (!Deeper()) return nullptr;
  switch (CurrentToken.tokenType) {
    case ttBegin: return Compound();
    case ttWhile: return WhileStatement();
    case ttIf: return IfStatement();
    case ttFor: return ForStatement();
    case ttRepeat: return RepeatStatement();
    case ttContinue: {
      auto node = NewNode<TASTNode_Continue>();
      Eat(ttContinue);
      return node;
    }
    case ttBreak: {
      auto node = NewNode<TASTNode_Break>();
      Eat(ttBreak);
      return node;
    }
    case ttIdent: return IdentifierStatement();
    case ttExit:
    case ttCase:
    case ttWith: return nullptr;  // reserved: the enclosing rule fails on the word
    // Consumes nothing: "begin a; end" yields a and an empty statement. A token that cannot start
    // a statement is left for the enclosing rule to refuse.
    default: return NewNode<TASTNode_Noop>();
  }
}

TASTNodePtr TParser::IfStatement()
{
  auto node = NewNode<TASTNode_If>();
  Eat(ttIf);
  node->expr = Expression();
  if (aborted || !Eat(ttThen)) return nullptr;
  node->left = Statement();
  if (aborted) return nullptr;
  // The innermost if sees "else" first and takes it. A semicolon before "else" ends the if, and
  // the "else" is then refused by the enclosing rule.
  if (Is(ttElse)) {
    Eat(ttElse);
    node->right = Statement();
    if (aborted) return nullptr;
  }
  return node;
}

TASTNodePtr TParser::WhileStatement()
{
  auto node = NewNode<TASTNode_While>();
  Eat(ttWhile);
  node->expr = Expression();
  if (aborted || !Eat(ttDo)) return nullptr;
  node->right = Statement();
  if (aborted) return nullptr;
  return node;
}

TASTNodePtr TParser::RepeatStatement()
{
  auto node = NewNode<TASTNode_Repeat>();
  Eat(ttRepeat);
  node->statementList = StatementList();
  if (aborted || !Eat(ttUntil)) return nullptr;
  node->expr = Expression();
  if (aborted) return nullptr;
  return node;
}

TASTNodePtr TParser::ForStatement()
{
  auto node = NewNode<TASTNode_For>();
  Eat(ttFor);
  node->left = Designator();
  if (aborted || !Eat(ttAssign)) return nullptr;
  node->exprFor = Expression();
  if (aborted) return nullptr;
  if (Is(ttTo)) {
    node->dir = 1;
  } else if (Is(ttDownTo)) {
    node->dir = -1;
  } else {
    return node;  // no end: the loop fails when it runs
  }
  NextToken();
  node->exprTo = Expression();
  if (aborted || !Eat(ttDo)) return nullptr;
  node->right = Statement();
  if (aborted) return nullptr;
  return node;
}

TASTNodePtr TParser::IdentifierStatement()
{
  // Saved up front because the node's type is known only after the designator has been read, when
  // the current token is already past it.
  const int32_t line = CurrentToken.line;
  const int32_t col = CurrentToken.col;
  auto designator = Designator();
  if (aborted) return nullptr;
  if (Is(ttAssign)) {
    auto node = std::make_unique<TASTNode_Assign>();
    node->line = line;
    node->col = col;
    Eat(ttAssign);
    node->left = std::move(designator);
    node->right = Expression();
    if (aborted) return nullptr;
    return node;
  }
  auto node = std::make_unique<TASTNode_ProcedureCall>();
  node->line = line;
  node->col = col;
  node->designator = std::move(designator);
  return node;
}

// Builds a chain through left, with arguments or indices in right. "a.b(1)[2]" becomes a, then b
// with right holding 1, then a node with an empty ident and right holding 2.
std::unique_ptr<TASTNode_Designator> TParser::Designator()
{
  auto first = NewNode<TASTNode_Designator>();
  first->ident = CurrentToken.value;
  if (!Eat(ttIdent)) return nullptr;
  if (Is(ttLParen)) {
    Eat(ttLParen);
    first->right = ExpressionList();
    if (aborted || !Eat(ttRParen)) return nullptr;
  }
  TASTNode_Designator* last = first.get();
  while (Is(ttDot) || Is(ttLBrack)) {
    if (Is(ttDot)) {
      Eat(ttDot);
      last->left = NewNode<TASTNode_Designator>();
      last = last->left.get();
      last->ident = CurrentToken.value;
      if (!Eat(ttIdent)) return nullptr;
      if (Is(ttLParen)) {
        Eat(ttLParen);
        last->right = ExpressionList();
        if (aborted || !Eat(ttRParen)) return nullptr;
      }
    } else {
      last->left = NewNode<TASTNode_Designator>();
      last = last->left.get();
      Eat(ttLBrack);
      last->right = ExpressionList();
      if (aborted || !Eat(ttRBrack)) return nullptr;
    }
  }
  return first;
}

std::unique_ptr<TASTNode_ExpressionList> TParser::ExpressionList()
{
  auto node = NewNode<TASTNode_ExpressionList>();
  for (;;) {
    // An omitted argument becomes a node of its own, so positions are kept: "f(a,,b)" has three
    // parameters and "f()" has one, an empty one. A closing bracket is not tested, so "a[]" fails
    // in Expression.
    if (Is(ttComma) || Is(ttRParen)) {
      node->params.push_back(NewNode<TASTNode_EmptyParam>());
    } else {
      TASTNodePtr item = Expression();
      if (aborted) return nullptr;
      node->params.push_back(std::move(item));
    }
    if (!Is(ttComma)) return node;
    Eat(ttComma);
  }
}

TASTNodePtr TParser::Expression()
{
  TNestingGuard guard(*this);
  if (!Deeper()) return nullptr;
  TASTNodePtr left = SimpleExpression();
  if (aborted) return nullptr;
  // Looping instead of recursing on the right groups to the left: "a < b < c" is "(a < b) < c".
  while (IsRelational(CurrentToken.tokenType)) {
    auto node = NewNode<TASTNode_BinOp>();
    node->op = CurrentToken.tokenType;
    NextToken();
    node->left = std::move(left);
    node->right = SimpleExpression();
    if (aborted) return nullptr;
    left = std::move(node);
  }
  return left;
}

TASTNodePtr TParser::SimpleExpression()
{
  TASTNodePtr left;
  // The sign covers the whole first term, so "-a * b" is "-(a * b)" while "-a + b" is "(-a) + b".
  // Factor takes no sign, so "a * -b" fails and needs "a * (-b)".
  if (Is(ttPlus) || Is(ttMinus)) {
    auto unary = NewNode<TASTNode_Unary>();
    unary->op = CurrentToken.tokenType;
    NextToken();
    unary->expr = Term();
    if (aborted) return nullptr;
    left = std::move(unary);
  } else {
    left = Term();
    if (aborted) return nullptr;
  }
  while (IsAdding(CurrentToken.tokenType)) {
    auto node = NewNode<TASTNode_BinOp>();
    node->op = CurrentToken.tokenType;
    NextToken();
    node->left = std::move(left);
    node->right = Term();
    if (aborted) return nullptr;
    left = std::move(node);
  }
  return left;
}

TASTNodePtr TParser::Term()
{
  TASTNodePtr left = Factor();
  if (aborted) return nullptr;
  while (IsMultiplying(CurrentToken.tokenType)) {
    auto node = NewNode<TASTNode_BinOp>();
    node->op = CurrentToken.tokenType;
    NextToken();
    node->left = std::move(left);
    node->right = Factor();
    if (aborted) return nullptr;
    left = std::move(node);
  }
  return left;
}

TASTNodePtr TParser::Factor()
{
  TNestingGuard guard(*this);
  if (!Deeper()) return nullptr;
  const TTokenType t = CurrentToken.tokenType;
  // Parentheses leave no node, only the grouping. A pair costs two nesting levels, one here and
  // one in Expression.
  if (t == ttLParen) {
    Eat(ttLParen);
    TASTNodePtr inner = Expression();
    if (aborted || !Eat(ttRParen)) return nullptr;
    return inner;
  }
  if (t == ttTrue || t == ttFalse) {
    auto node = NewNode<TASTNode_Bool>();
    node->value = t == ttTrue;
    NextToken();
    return node;
  }
  if (t == ttNot) {
    auto node = NewNode<TASTNode_Unary>();
    node->op = ttNot;
    NextToken();
    // Calling Factor makes "not" bind tighter than the binary operators: "not a = b" is "(not a) =
    // b".
    node->expr = Factor();
    if (aborted) return nullptr;
    return node;
  }
  if (t == ttInt || t == ttFloat) return Number();
  if (t == ttString) {
    auto node = NewNode<TASTNode_Str>();
    node->str = CurrentToken.value;
    NextToken();
    return node;
  }
  if (IsTypeWord(t)) {
    auto node = NewNode<TASTNode_TypeDecl>();
    node->typeDecl = t;
    NextToken();
    return node;
  }
  // A token that starts no operand also lands here and fails in Designator, with an identifier as
  // the expected kind.
  return FunctionCall();
}

TASTNodePtr TParser::Number()
{
  // A reference into CurrentToken, so it must be read before NextToken replaces the token.
  const std::string& text = CurrentToken.value;
  double value = 0;
  const bool ok = !text.empty() && text[0] == '$' ? CurrentToken.tokenType == ttInt && ReadHex(text, value)
                                                   : ReadReal(text, value);
  if (!ok) {
    aborted = true;
    return nullptr;
  }
  auto node = NewNode<TASTNode_Num>();
  node->num = value;
  NextToken();
  return node;
}

TASTNodePtr TParser::FunctionCall()
{
  auto node = NewNode<TASTNode_FunctionCall>();
  node->designator = Designator();
  if (aborted) return nullptr;
  // Designator has already taken the parentheses right after a name, so the argument of "f(x)" is
  // in designator->right and parameters stays null. This branch serves a further pair, as in
  // "a[1](2)".
  if (Is(ttLParen)) {
    Eat(ttLParen);
    node->parameters = ExpressionList();
    Eat(ttRParen);
    if (aborted) return nullptr;
  }
  return node;
}
