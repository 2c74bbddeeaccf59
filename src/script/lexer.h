#pragma once
// Cuts the text of a script into tokens. The parser and the pre-run check read tokens
// with GetNextToken; the editor's colouring reads every token's exact source text with
// GetNextTokenSyntax and keeps a per-line comment state up to date with LineFlagParse.
// The lexer never fails: a character no token accepts is a one-character ttError token,
// and an unclosed comment or string ends at the end of the text or of its line.
//
// Positions: `position` counts characters from 0 with each line break (CR LF) counted
// once; `line` and `col` count from 0. The text is UTF-8; positions, columns and lengths
// count characters (code points), as the code editor's columns do, and a character beyond
// ASCII belongs to no character class.

#include <cstdint>
#include <string>
#include <vector>

#include "script/token.h"

class TLexer {
public:
  // Builds the text from the lines, each followed by CR LF; the lexer keeps its own copy.
  static TLexer CreateStrings(const std::vector<std::string>& inputStr);

  // The next token; ignoreComments skips comments. Fills only the fields the kind uses;
  // at the end of the text only tokenType (ttEOF).
  TToken& GetNextToken(bool ignoreComments, TToken& token);
  // The next token for colouring, every token's value being its exact source text.
  // insideComment 1 or 2: the scan position lies inside a brace or a (* comment begun
  // earlier. White space and operators come back as one-character ttError tokens.
  TToken& GetNextTokenSyntax(uint8_t insideComment, TToken& token);
  // Variants of GetNextToken, comments always returned and strings without value.
  // Partial: identifiers are ttIdent with no keyword lookup and no value, and a one-character
  // operator is ttError with the character as value. Fast: operators carry no value. Both
  // fill position, line, col and endLine and len 1 at the end of the text.
  TToken& GetNextTokenPartial(TToken& token);
  TToken& GetNextTokenFast(TToken& token);
  // Only finishes a brace (1) or (* (2) comment begun earlier, as GetNextTokenSyntax does;
  // any other insideComment reads nothing and sets len 0.
  TToken& GetNextTokenFromAnyPosition(uint8_t insideComment, TToken& token);

  int32_t startLine() const { return Line; }
  // Moves the scan to the first character of line n (or to the end of the text).
  void setStartLine(int32_t n);

  // Recomputes the editor's line flags (0 nothing, 1 brace comment, 2 (* comment open at
  // the line's start) from line startL on, stopping at the first line whose stored flag
  // already matches. The flag of line startL must be 0..3.
  void LineFlagParse(int32_t startL, std::vector<uint8_t>& lineFlags);

  const std::string& inputString() const { return LexString; }

  // While true, number and comment tokens of GetNextToken, GetNextTokenPartial and
  // GetNextTokenFast carry no value.
  bool syntaxHighlightMode = false;

private:
  enum class TReadMode { Full, Partial, Fast };
  explicit TLexer(std::string text);
  TToken& ReadToken(TReadMode mode, bool ignoreComments, TToken& token);
  char Cur() const { return LexString[curPos]; }
  char Next() const { return curPos < LexString.size() ? LexString[curPos + 1] : '\0'; }
  bool AtEnd() const { return curPos >= LexString.size(); }
  // The byte just past the character that begins at byte at.
  size_t CharEnd(size_t at) const;
  // Moves past the current character.
  void Advance();
  bool AtCommentStart() const;
  // Reads a comment from its first character; answers the characters read and the line
  // feeds among them.
  TTokenType ReadComment(int32_t& read, int32_t& lineFeeds);
  // Reads to the end of a brace (kind 1) or (* comment (kind 2) begun earlier.
  int32_t FinishComment(uint8_t kind, int32_t& lineFeeds);
  TTokenType ReadNumber();
  void ReadIdentifier();
  // Reads a string literal and answers its decoded characters.
  std::string ReadString();

  int32_t Line = 0;
  int32_t Col = 0;
  int32_t REdtPosition = 0;
  std::string LexString;
  size_t curPos = 0;
};
