/*
 * Runs script texts through TParser and checks either the indented text of the tree it builds or
 * the error it reports. Most tests go through Parse, which splits the text into lines, parses it
 * and turns the tree into text, so a whole tree compares as one string. Tests on very long chains
 * drive TParser directly and look only at the return type, which spares them the text of a huge
 * tree. A failed parse must yield rtFatal, and the error cases also require that no tree text
 * comes out.
 */
#include <gtest/gtest.h>

#include "framework/text/text_lines.h"
#include "script/parser.h"
#include "tree_text.h"

namespace {

// Holds plain text instead of the tree, so it stays valid after Parse has destroyed the parser and
// the tree.
struct Parsed {
  TReturnStruct result;
  std::string tree;
};

Parsed Parse(const std::string& text)
{
  TParser parser(SplitTextLines(text));
  Parsed p;
  parser.Parse(p.result);
  // TakeTree may give null, and then p.tree keeps its initial empty string, which the error cases
  // compare against. A tree that is taken belongs to this statement and is freed once its text is
  // made.
  if (auto tree = parser.TakeTree()) p.tree = TreeText(*tree);
  return p;
}

TEST(Parser, BuildsTheTreeOfAnAssignment)
{
  const Parsed p = Parse("BEGIN x := 1 END.");
  ASSERT_EQ(p.result.returnType, rtOK);
  EXPECT_EQ(p.tree,
            "PROGRAM\n  BEGIN\n    STATEMENT_LIST\n      ASSIGN\n        DESIGNATOR x\n        NUMBER: 1\n");
}

TEST(Parser, TreeShapes)
{
  // Operator precedence, a chain with an index and arguments, ELSE on the inner IF,
  // DOWNTO, a call with an empty argument, type words.
  const Parsed p = Parse(
    "PROGRAM demo;\n"
    "BEGIN\n"
    "  y := -a*b + c < d;\n"
    "  a.b[1].c(2);\n"
    "  IF a THEN IF b THEN x := 1 ELSE x := 2;\n"
    "  FOR i := 3 DOWNTO 1 DO f(, 1);\n"
    "  z := m IS MESH;\n"
    "  REPEAT BREAK; CONTINUE UNTIL NOT t = FALSE;\n"
    "  WHILE 'a' <> 'b' DO\n"
    "END.");
  // Stops the test on a parse error and prints its subtitle, since comparing an empty tree below
  // would only hide the cause.
  ASSERT_EQ(p.result.returnType, rtOK) << p.result.subtitle;
  // Reading a name gives FUNCTION over DESIGNATOR, while an assignment target is a bare
  // DESIGNATOR. The leading minus encloses the whole product a*b, and the comparison is outermost.
  // In a.b[1].c(2) each link is a child of the link before it; the index forms a link with an
  // empty name, hence the space after DESIGNATOR, and its next link is printed before its own
  // index list. REPEAT prints its condition before its body. A WHILE without a statement gets
  // EMPTY as its body.
  EXPECT_EQ(p.tree,
            "PROGRAM\n"
            "  BEGIN\n"
            "    STATEMENT_LIST\n"
            "      ASSIGN\n"
            "        DESIGNATOR y\n"
            "        BINARY: <\n"
            "          BINARY: +\n"
            "            UNARY: -\n"
            "              BINARY: *\n"
            "                FUNCTION\n"
            "                  DESIGNATOR a\n"
            "                FUNCTION\n"
            "                  DESIGNATOR b\n"
            "            FUNCTION\n"
            "              DESIGNATOR c\n"
            "          FUNCTION\n"
            "            DESIGNATOR d\n"
            "      PROCEDURE\n"
            "        DESIGNATOR a\n"
            "          DESIGNATOR b\n"
            "            DESIGNATOR \n"
            "              DESIGNATOR c\n"
            "                EXPRESSION_LIST\n"
            "                  NUMBER: 2\n"
            "              EXPRESSION_LIST\n"
            "                NUMBER: 1\n"
            "      IF THEN ELSE\n"
            "        FUNCTION\n"
            "          DESIGNATOR a\n"
            "        IF THEN ELSE\n"
            "          FUNCTION\n"
            "            DESIGNATOR b\n"
            "          ASSIGN\n"
            "            DESIGNATOR x\n"
            "            NUMBER: 1\n"
            "          ASSIGN\n"
            "            DESIGNATOR x\n"
            "            NUMBER: 2\n"
            "      FOR DOWNTO\n"
            "        DESIGNATOR i\n"
            "        NUMBER: 3\n"
            "        NUMBER: 1\n"
            "        PROCEDURE\n"
            "          DESIGNATOR f\n"
            "            EXPRESSION_LIST\n"
            "              EMPTY PARAM\n"
            "              NUMBER: 1\n"
            "      ASSIGN\n"
            "        DESIGNATOR z\n"
            "        BINARY: IS\n"
            "          FUNCTION\n"
            "            DESIGNATOR m\n"
            "          TYPE: MESH\n"
            "      REPEAT\n"
            "        BINARY: =\n"
            "          UNARY: NOT\n"
            "            FUNCTION\n"
            "              DESIGNATOR t\n"
            "          BOOLEAN: FALSE\n"
            "        STATEMENT_LIST\n"
            "          BREAK\n"
            "          CONTINUE\n"
            "      WHILE\n"
            "        BINARY: <>\n"
            "          STRING: a\n"
            "          STRING: b\n"
            "        EMPTY\n");
}

// A text that must not parse, with the full subtitle expected, including the \r\n between position
// and expectation.
struct ParseErrorCase {
  std::string text;
  std::string subtitle;
};

class ParserErrors : public testing::TestWithParam<ParseErrorCase> {};

TEST_P(ParserErrors, NameLineColumnAndExpectation)
{
  const Parsed p = Parse(GetParam().text);
  EXPECT_EQ(p.result.returnType, rtFatal);
  EXPECT_EQ(p.result.title, "Parser error");
  EXPECT_EQ(p.result.subtitle, GetParam().subtitle) << GetParam().text;
  // No partial tree may be handed out after an error.
  EXPECT_EQ(p.tree, "");
}

INSTANTIATE_TEST_SUITE_P(
  Cases, ParserErrors,
  testing::Values(
    ParseErrorCase{"BEGIN END", "Error at line: 1, column: 1, length: 0\r\nExpected: '.', Found: ''"},
    ParseErrorCase{"PROGRAM p\nBEGIN y := 1 END.", "Error at line: 2, column: 9, length: 2\r\nExpected: ';', Found: ':='"},
    ParseErrorCase{"BEGIN x := 1", "Error at line: 1, column: 1, length: 0\r\nExpected: 'END', Found: ''"},
    ParseErrorCase{"BEGIN\n  Exit\nEND.", "Error at line: 2, column: 3, length: 4\r\nExpected: 'END', Found: 'Exit'"},
    ParseErrorCase{"BEGIN a[] := 1 END.", "Error at line: 1, column: 9, length: 1\r\nExpected: 'ID', Found: ']'"},
    ParseErrorCase{"BEGIN x := 1e999 END.", "Error at line: 1, column: 12, length: 5\r\nExpected: 'FLOAT', Found: '1e999'"},
    ParseErrorCase{"BEGIN x := $FFFFFFFFF END.",
              "Error at line: 1, column: 12, length: 10\r\nExpected: 'INTEGER', Found: '$FFFFFFFFF'"},
    ParseErrorCase{"BEGIN x := 1. END.", "Error at line: 1, column: 12, length: 2\r\nExpected: 'FLOAT', Found: '1.'"},
    ParseErrorCase{"BEGIN FOR i := 1 STEP 2 DO x := i END.",
              "Error at line: 1, column: 18, length: 4\r\nExpected: 'END', Found: 'STEP'"},
    ParseErrorCase{"BEGIN IF x THEN y := (1 + END.",
              "Error at line: 1, column: 27, length: 3\r\nExpected: 'ID', Found: 'END'"}));

TEST(Parser, HexNumbersAreSigned32Bit)
{
  // With all 32 bits set the value is -1 in two's complement, while $7fffffff is the largest
  // positive one. The digits are accepted in either case.
  EXPECT_NE(Parse("BEGIN x := $FFFFFFFF END.").tree.find("NUMBER: -1"), std::string::npos);
  EXPECT_NE(Parse("BEGIN x := $7fffffff END.").tree.find("NUMBER: 2147483647"), std::string::npos);
}

TEST(Parser, DeepNestingIsAnErrorNotACrash)
{
  // Far beyond the parser's bound, so parentheses, blocks and calls must each be stopped by the
  // nesting count before recursion exhausts the stack.
  const int depth = 100000;
  const std::string parens = "BEGIN x := " + std::string(depth, '(') + "1" + std::string(depth, ')') + " END.";
  const Parsed p1 = Parse(parens);
  EXPECT_EQ(p1.result.returnType, rtFatal);
  EXPECT_NE(p1.result.subtitle.find("nests more than"), std::string::npos) << p1.result.subtitle;

  std::string blocks;
  for (int k = 0; k < depth; ++k) blocks += "BEGIN ";
  for (int k = 0; k < depth; ++k) blocks += "END ";
  EXPECT_EQ(Parse(blocks + ".").result.returnType, rtFatal);

  std::string calls = "BEGIN x := ";
  for (int k = 0; k < depth; ++k) calls += "f(";
  calls += "1" + std::string(depth, ')') + " END.";
  EXPECT_EQ(Parse(calls).result.returnType, rtFatal);

  // A member chain is read and freed by loops, not recursion.
  std::string chain = "BEGIN a";
  for (int k = 0; k < depth; ++k) chain += ".b";
  // The tree is not taken out of the parser, so it is also freed here, at the end of the test,
  // with its 100000 links.
  TParser parser(SplitTextLines(chain + " END."));
  TReturnStruct result;
  EXPECT_EQ(parser.Parse(result).returnType, rtOK);
}

TEST(Parser, ReasonableNestingPasses)
{
  // By the level count in the next test, 100 pairs need 2 * 100 + 4 = 204 levels, so lowering
  // kMaxNesting below that breaks this test.
  const std::string parens = "BEGIN x := " + std::string(100, '(') + "1" + std::string(100, ')') + " END.";
  EXPECT_EQ(Parse(parens).result.returnType, rtOK);
}

// A chain of operators of one precedence is no nesting, however long: the flat sum of 495
// terms that once passed the bound, chains of every precedence, and a chain at the bottom
// of nesting just inside the bound.
TEST(Parser, ChainsOfOperatorsAreNoNesting)
{
  // Joins the given number of x terms: chain("+", 3) gives x+x+x. Operators made of letters must
  // bring their own spaces, or they would fuse with the x beside them into one name.
  auto chain = [](const std::string& op, int terms) {
    std::string text = "x";
    for (int k = 1; k < terms; ++k) text += op + "x";
    return text;
  };
  for (const char* op : {"+", " OR ", "*", " AND ", "<", " = "})
    for (const int terms : {495, 100000}) {
      TParser parser(SplitTextLines("BEGIN y := " + chain(op, terms) + " END."));
      TReturnStruct result;
      EXPECT_EQ(parser.Parse(result).returnType, rtOK) << op << terms << result.subtitle;
    }

  // The block, the statement, the assignment's expression and its factor take four
  // levels; each pair of parentheses two more.
  const int pairs = (TParser::kMaxNesting - 4) / 2;
  // The division rounds down, so this depth never exceeds the bound; the 10000 terms in the middle
  // must add no level of their own.
  const std::string deepest = std::string(pairs, '(') + chain("+", 10000) + std::string(pairs, ')');
  TParser parser(SplitTextLines("BEGIN y := " + deepest + " END."));
  TReturnStruct result;
  EXPECT_EQ(parser.Parse(result).returnType, rtOK) << result.subtitle;
  // Two more pairs add four levels, which passes the bound even where the division dropped one.
  EXPECT_EQ(Parse("BEGIN y := ((" + deepest + ")) END.").result.returnType, rtFatal);
}

}  // namespace
