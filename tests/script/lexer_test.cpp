/*
 * Checks the script lexer's output token by token: kind, text, column, length and position. Most
 * tests build a TLexer over a few lines with CreateStrings and pull tokens until ttEOF or until
 * the expected list is used up. The lexer keeps its place between calls, so the order of the calls
 * is part of each test. The colouring calls also take a number telling whether a comment is
 * already open where reading starts, and LineFlagParse keeps such a number for each line.
 */
#include <gtest/gtest.h>

#include "script/lexer.h"

namespace {

struct Tok {
  TTokenType type;
  std::string value;
};

// The end token is dropped, so an empty source gives an empty list. Only ttEOF ends the loop: a
// character that fits no token has to be consumed and returned as ttError, or this would not
// return.
std::vector<Tok> Tokens(const std::vector<std::string>& lines, bool ignoreComments = true)
{
  TLexer lexer = TLexer::CreateStrings(lines);
  std::vector<Tok> out;
  for (;;) {
    TToken t;
    lexer.GetNextToken(ignoreComments, t);
    if (t.tokenType == ttEOF) return out;
    out.push_back({t.tokenType, t.value});
  }
}

struct LexCase {
  std::string text;
  std::vector<Tok> tokens;
};

class LexerTable : public testing::TestWithParam<LexCase> {};

TEST_P(LexerTable, GivesTheTokens)
{
  const auto& c = GetParam();
  const std::vector<Tok> got = Tokens({c.text});
  // Stops the test on a differing count, since the loop below indexes the expected list by the
  // positions of the actual one.
  ASSERT_EQ(got.size(), c.tokens.size()) << c.text;
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].type, c.tokens[k].type) << c.text << " token " << k;
    EXPECT_EQ(got[k].value, c.tokens[k].value) << c.text << " token " << k;
  }
}

// Keywords match in any case and keep the spelling of the source, while Integer and String are
// plain identifiers. A doubled quote gives one quote, and character codes touching a quoted part
// join it into one string; a blank between two codes separates them. A number takes a dot directly
// after it, so 1..5 is the float "1.", a dot and 5, and 12ab splits after the digits. A # without
// digits gives an empty string and leaves the x to be read next.
INSTANTIATE_TEST_SUITE_P(
  Cases, LexerTable,
  testing::Values(LexCase{"a:=b", {{ttIdent, "a"}, {ttAssign, ":="}, {ttIdent, "b"}}},
                  LexCase{"a: =b", {{ttIdent, "a"}, {ttColon, ":"}, {ttEqual, "="}, {ttIdent, "b"}}},
                  LexCase{"Begin BEGIN begin", {{ttBegin, "Begin"}, {ttBegin, "BEGIN"}, {ttBegin, "begin"}}},
                  LexCase{"Integer String", {{ttIdent, "Integer"}, {ttIdent, "String"}}},
                  LexCase{"'It''s'#13#10'ok'", {{ttString, "It's\r\nok"}}},
                  LexCase{"#65 #$41", {{ttString, "A"}, {ttString, "A"}}},
                  LexCase{"#x", {{ttString, ""}, {ttIdent, "x"}}},
                  LexCase{"$1F 1.5e-3 12ab", {{ttInt, "$1F"}, {ttFloat, "1.5e-3"}, {ttInt, "12"}, {ttIdent, "ab"}}},
                  LexCase{"1..5", {{ttFloat, "1."}, {ttDot, "."}, {ttInt, "5"}}},
                  LexCase{"<> <= >= < > = + - * / ( ) [ ] ; , . }",
                          {{ttNotEqual, "<>"}, {ttLE, "<="}, {ttGE, ">="}, {ttLT, "<"}, {ttGT, ">"},
                           {ttEqual, "="}, {ttPlus, "+"}, {ttMinus, "-"}, {ttMul, "*"}, {ttDiv, "/"},
                           {ttLParen, "("}, {ttRParen, ")"}, {ttLBrack, "["}, {ttRBrack, "]"},
                           {ttSemi, ";"}, {ttComma, ","}, {ttDot, "."}, {ttRCurly, "}"}}},
                  LexCase{"x {c} y (* d *) z // e", {{ttIdent, "x"}, {ttIdent, "y"}, {ttIdent, "z"}}},
                  LexCase{"div XOR shl mod shr as in is not nil mesh pointcloud",
                          {{ttIntDiv, "div"}, {ttXOr, "XOR"}, {ttShl, "shl"}, {ttMod, "mod"}, {ttShr, "shr"},
                           {ttAs, "as"}, {ttIn, "in"}, {ttIs, "is"}, {ttNot, "not"}, {ttNil, "nil"},
                           {ttMesh, "mesh"}, {ttPtCloud, "pointcloud"}}},
                  LexCase{"a ? b", {{ttIdent, "a"}, {ttError, "?"}, {ttIdent, "b"}}},
                  LexCase{"", {}}));

TEST(Lexer, PositionsCountALineBreakOnce)
{
  TLexer lexer = TLexer::CreateStrings({"ab", "  cd"});
  TToken t;
  lexer.GetNextToken(true, t);
  EXPECT_EQ(t.position, 0);
  lexer.GetNextToken(true, t);
  EXPECT_EQ(t.value, "cd");
  // Lines and columns count from 0, so the second line is 1 and the two blanks put cd at column 2.
  EXPECT_EQ(t.line, 1);
  EXPECT_EQ(t.col, 2);
  EXPECT_EQ(t.len, 2);
  EXPECT_EQ(t.position, 2 + 1 + 2);  // "ab", the line break, two blanks
}

TEST(Lexer, CommentLengthsDifferBetweenParserAndColouring)
{
  // A five-character brace comment part, a line break and five more: 12 characters read.
  const std::vector<std::string> lines = {"{abcd", "efgh}"};
  // The parser's length counts the line break once, 5 + 1 + 5 = 11, as positions do. The
  // colouring's counts both CR and LF, 5 + 2 + 5 = 12, which is the length of the value it
  // returns.
  TLexer forParser = TLexer::CreateStrings(lines);
  TToken t;
  forParser.GetNextToken(false, t);
  EXPECT_EQ(t.tokenType, ttCommentCurl);
  EXPECT_EQ(t.len, 11);
  EXPECT_EQ(t.endLine, 1);
  TLexer forColour = TLexer::CreateStrings(lines);
  forColour.GetNextTokenSyntax(0, t);
  EXPECT_EQ(t.len, 12);
  EXPECT_EQ(t.value, "{abcd\r\nefgh}");
}

TEST(Lexer, UnclosedStarCommentRunsToTheEnd)
{
  // Comments are asked for with false, as the default would leave them out of the list. The open
  // comment comes back as one ordinary comment token followed by the end, not as an error.
  const std::vector<Tok> got = Tokens({"x", "(* open"}, false);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].type, ttCommentStar);
}

TEST(Lexer, ColouringReturnsEveryCharacterFromAnyLine)
{
  TLexer lexer = TLexer::CreateStrings({"x := 1", "still} a"});
  // Reading starts at the second line, so nothing of the first is returned and the caller has to
  // say what was left open before it.
  lexer.setStartLine(1);
  TToken t;
  lexer.GetNextTokenSyntax(1, t);  // line 1 begins inside a brace comment
  EXPECT_EQ(t.tokenType, ttCommentCurl);
  EXPECT_EQ(t.value, "still}");
  // The brace is closed now, so the argument goes back to 0. A blank is not skipped here but
  // returned as a ttError token, which leaves no gap between the coloured pieces.
  lexer.GetNextTokenSyntax(0, t);
  EXPECT_EQ(t.tokenType, ttError);
  EXPECT_EQ(t.value, " ");
  lexer.GetNextTokenSyntax(0, t);
  EXPECT_EQ(t.tokenType, ttIdent);
  EXPECT_EQ(t.value, "a");
}

// A character beyond ASCII (two or four bytes of UTF-8 here) is one character: one column, one
// position and one of a token's length, for the parser's and the colouring's tokens alike;
// outside a string or comment it is one ttError token holding the whole character.
TEST(Lexer, ACharacterBeyondAsciiIsOneCharacter)
{
  // Counted in bytes the last character would start at column 14; counted in characters it starts
  // at 11.
  const std::vector<std::string> lines = {"'\xC3\xA9' {\xC3\xA9} \xC3\xA9? \xF0\x9F\x98\x80"};
  struct Expected {
    TTokenType type;
    std::string value;
    int32_t col, len;
  };
  // A string's value comes without its quotes, but its length still counts them: 3 for one
  // character in quotes. A comment's value keeps its braces.
  const Expected parser[] = {{ttString, "\xC3\xA9", 0, 3},
                             {ttCommentCurl, "{\xC3\xA9}", 4, 3},
                             {ttError, "\xC3\xA9", 8, 1},
                             {ttError, "?", 9, 1},
                             {ttError, "\xF0\x9F\x98\x80", 11, 1}};
  TLexer forParser = TLexer::CreateStrings(lines);
  TToken t;
  for (const Expected& e : parser) {
    forParser.GetNextToken(false, t);
    EXPECT_EQ(t.tokenType, e.type) << e.value;
    EXPECT_EQ(t.value, e.value);
    EXPECT_EQ(t.col, e.col) << e.value;
    EXPECT_EQ(t.position, e.col) << e.value;
    EXPECT_EQ(t.len, e.len) << e.value;
  }
  // The same line gives eight tokens instead of five, because the three blanks are returned too,
  // and the string keeps its quotes.
  const Expected colouring[] = {{ttString, "'\xC3\xA9'", 0, 3},
                                {ttError, " ", 3, 1},
                                {ttCommentCurl, "{\xC3\xA9}", 4, 3},
                                {ttError, " ", 7, 1},
                                {ttError, "\xC3\xA9", 8, 1},
                                {ttError, "?", 9, 1},
                                {ttError, " ", 10, 1},
                                {ttError, "\xF0\x9F\x98\x80", 11, 1}};
  TLexer forColour = TLexer::CreateStrings(lines);
  for (const Expected& e : colouring) {
    forColour.GetNextTokenSyntax(0, t);
    EXPECT_EQ(t.tokenType, e.type) << e.value;
    EXPECT_EQ(t.value, e.value);
    EXPECT_EQ(t.col, e.col) << e.value;
    EXPECT_EQ(t.len, e.len) << e.value;
  }
  // A later line's position counts the character once.
  TLexer later = TLexer::CreateStrings({"\xC3\xA9", "x"});
  // Starting at a later line does not restart the position, which still counts from the beginning
  // of the text.
  later.setStartLine(1);
  TToken x;
  later.GetNextTokenSyntax(0, x);
  EXPECT_EQ(x.position, 2);  // the character and the line break
}

TEST(Lexer, LineFlagsFollowAnOpenedAndAClosedBrace)
{
  std::vector<std::string> lines(10, "x := 1;");
  std::vector<uint8_t> flags(10, 0);
  lines[3] = "{ x := 1;";
  TLexer::CreateStrings(lines).LineFlagParse(3, flags);
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
  lines[6] = "} x := 1;";
  TLexer::CreateStrings(lines).LineFlagParse(6, flags);
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 0, 0, 1, 1, 1, 0, 0, 0}));
  // An edit that keeps the state at the line's end stops at the next line.
  flags[9] = 7;
  TLexer::CreateStrings(lines).LineFlagParse(2, flags);
  EXPECT_EQ(flags[9], 7);
}

TEST(Lexer, TokenTextsAndTheirReverse)
{
  EXPECT_EQ(TokenToText(ttIntDiv), "DIV");
  EXPECT_EQ(TokenToText(ttPtCloud), "POINTCLOUD");
  EXPECT_EQ(TokenToText(ttNone), "");
  EXPECT_EQ(TextToToken("comment"), ttComment);
  EXPECT_EQ(TextToToken("meshedge"), ttMeshEdge);
  EXPECT_EQ(TextToToken("nothing"), ttError);
  // Pins the numbers themselves, so that an enumerator added or removed ahead of these cannot
  // shift them unnoticed.
  EXPECT_EQ(static_cast<int>(ttNil), 63);
  EXPECT_EQ(static_cast<int>(ttPatient), 67);
  EXPECT_EQ(static_cast<int>(ttNone), 77);
}

}  // namespace

namespace {

// Every token of the variant up to and including the end, as kind and value.
template <class Next>
std::vector<Tok> VariantTokens(const std::string& text, Next next, TToken& last)
{
  TLexer lexer = TLexer::CreateStrings({text});
  std::vector<Tok> out;
  for (;;) {
    TToken t;
    next(lexer, t);
    // Unlike Tokens, this stores the end token as well, and last receives a full copy because the
    // list keeps only kind and value.
    out.push_back({t.tokenType, t.value});
    if (t.tokenType == ttEOF) {
      last = t;
      return out;
    }
  }
}

}  // namespace

// The variants of the parser's entry point, on one line with every kind of token.
TEST(Lexer, PartialAndFastVariantsDropTheValuesTheirCallersDoNotNeed)
{
  const std::string text = "Begin x:={c}'s' 12 <> +";
  TToken end;
  const std::vector<Tok> partial = VariantTokens(
      text, [](TLexer& l, TToken& t) { l.GetNextTokenPartial(t); }, end);
  // The partial variant does not tell keywords from identifiers and returns both without text.
  // Assignment and <> keep theirs, and the plus sign comes back as ttError with its character.
  const std::vector<Tok> wantPartial = {{ttIdent, ""},    {ttIdent, ""},     {ttAssign, ":="},
                                        {ttCommentCurl, "{c}"}, {ttString, ""}, {ttInt, "12"},
                                        {ttNotEqual, "<>"}, {ttError, "+"},  {ttEOF, ""}};
  ASSERT_EQ(partial.size(), wantPartial.size());
  for (size_t k = 0; k < partial.size(); ++k) {
    EXPECT_EQ(partial[k].type, wantPartial[k].type) << k;
    EXPECT_EQ(partial[k].value, wantPartial[k].value) << k;
  }
  // "Begin x:={c}'s' 12 <> +" and CR LF: the end lies after the line break, on line 1.
  EXPECT_EQ(end.len, 1);
  EXPECT_EQ(end.line, 1);
  EXPECT_EQ(end.endLine, 1);
  // The text has 23 characters and the line break counts as one, so the end is at 24.
  EXPECT_EQ(end.position, int32_t(text.size()) + 1);

  const std::vector<Tok> fast = VariantTokens(
      text, [](TLexer& l, TToken& t) { l.GetNextTokenFast(t); }, end);
  // The fast variant recognises keywords and keeps the text of words, numbers and comments, but
  // returns operators and strings by kind alone.
  const std::vector<Tok> wantFast = {{ttBegin, "Begin"}, {ttIdent, "x"}, {ttAssign, ""},
                                     {ttCommentCurl, "{c}"}, {ttString, ""}, {ttInt, "12"},
                                     {ttNotEqual, ""}, {ttPlus, ""}, {ttEOF, ""}};
  ASSERT_EQ(fast.size(), wantFast.size());
  for (size_t k = 0; k < fast.size(); ++k) {
    EXPECT_EQ(fast[k].type, wantFast[k].type) << k;
    EXPECT_EQ(fast[k].value, wantFast[k].value) << k;
  }
  EXPECT_EQ(end.len, 1);
}

TEST(Lexer, FromAnyPositionOnlyFinishesAnOpenComment)
{
  TLexer lexer = TLexer::CreateStrings({"x := 1", "still*) a"});
  lexer.setStartLine(1);
  TToken t;
  // A leftover length makes it visible that the call resets it even when it reads nothing.
  t.len = 7;
  lexer.GetNextTokenFromAnyPosition(0, t);  // no comment open: nothing read
  EXPECT_EQ(t.len, 0);
  // 2 stands for an open star comment, as 1 does for a brace comment. The value begins at the
  // start of the line, so the call before did not move the lexer.
  lexer.GetNextTokenFromAnyPosition(2, t);
  EXPECT_EQ(t.tokenType, ttCommentStar);
  EXPECT_EQ(t.value, "still*)");
  EXPECT_EQ(t.len, 7);
  EXPECT_EQ(t.endLine, 1);
}
