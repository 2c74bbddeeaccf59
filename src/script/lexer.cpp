#include "script/lexer.h"

#include <utility>

#include "framework/text/ansi_codepage.h"

namespace {

bool IsWhite(char c)
{
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentPart(char c) { return IsIdentStart(c) || IsDigit(c); }

// A byte that continues a UTF-8 character begun by an earlier byte.
bool IsContinuation(char c)
{
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int HexValue(char c)
{
  if (IsDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// Appends the UTF-16 code unit as UTF-8 (a lone surrogate becomes U+FFFD).
void AppendCodeUnit(std::string& out, uint32_t code)
{
  if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

TLexer::TLexer(std::string text) : LexString(std::move(text)) {}

TLexer TLexer::CreateStrings(const std::vector<std::string>& inputStr)
{
  std::string text;
  for (const std::string& line : inputStr) {
    text += line;
    text += "\r\n";
  }
  return TLexer(std::move(text));
}

size_t TLexer::CharEnd(size_t at) const
{
  size_t end = at + 1;
  if (at < LexString.size() && static_cast<unsigned char>(LexString[at]) >= 0xC0)
    while (end < LexString.size() && end - at < 4 && IsContinuation(LexString[end])) ++end;
  return end;
}

void TLexer::Advance()
{
  if (Cur() == '\n') {
    ++Line;
    Col = -1;
  } else {
    ++REdtPosition;
  }
  curPos = CharEnd(curPos);
  if (!AtEnd()) ++Col;
}

bool TLexer::AtCommentStart() const
{
  const char c = Cur();
  return c == '{' || (c == '/' && Next() == '/') || (c == '(' && Next() == '*');
}

int32_t TLexer::FinishComment(uint8_t kind, int32_t& lineFeeds)
{
  int32_t read = 0;
  while (!AtEnd()) {
    const char c = Cur();
    if (kind == 1 && c == '}') {
      Advance();
      return read + 1;
    }
    if (kind == 2 && c == '*' && Next() == ')') {
      Advance();
      Advance();
      return read + 2;
    }
    if (c == '\n') ++lineFeeds;
    Advance();
    ++read;
  }
  return read;
}

TTokenType TLexer::ReadComment(int32_t& read, int32_t& lineFeeds)
{
  lineFeeds = 0;
  if (Cur() == '{') {
    Advance();
    read = 1 + FinishComment(1, lineFeeds);
    return ttCommentCurl;
  }
  if (Cur() == '(') {
    Advance();
    Advance();
    read = 2 + FinishComment(2, lineFeeds);
    return ttCommentStar;
  }
  read = 0;
  while (!AtEnd() && Cur() != '\r' && Cur() != '\n') {
    Advance();
    ++read;
  }
  return ttComment;
}

TTokenType TLexer::ReadNumber()
{
  if (Cur() == '$') {
    Advance();
    while (IsHexDigit(Cur())) Advance();
    return ttInt;
  }
  TTokenType kind = ttInt;
  while (IsDigit(Cur())) Advance();
  if (Cur() == '.') {
    kind = ttFloat;
    Advance();
    while (IsDigit(Cur())) Advance();
  }
  if (Cur() == 'E' || Cur() == 'e') {
    kind = ttFloat;
    Advance();
    if (Cur() == '+' || Cur() == '-') Advance();
    while (IsDigit(Cur())) Advance();
  }
  return kind;
}

void TLexer::ReadIdentifier()
{
  Advance();
  while (IsIdentPart(Cur())) Advance();
}

std::string TLexer::ReadString()
{
  std::string value;
  for (;;) {
    if (Cur() == '\'') {
      Advance();
      for (;;) {
        const char c = Cur();
        if (AtEnd()) break;
        if (c == '\r' || c == '\n') {
          Advance();
          break;
        }
        if (c == '\'') {
          Advance();
          if (Cur() != '\'') break;
          value += '\'';
          Advance();
          continue;
        }
        value.append(LexString, curPos, CharEnd(curPos) - curPos);
        Advance();
      }
    } else if (Cur() == '#') {
      Advance();
      const bool hex = Cur() == '$';
      if (hex) Advance();
      if (!(hex ? IsHexDigit(Cur()) : IsDigit(Cur()))) break;
      uint64_t code = 0;
      bool fits = true;
      while (hex ? IsHexDigit(Cur()) : IsDigit(Cur())) {
        if (fits) {
          code = code * (hex ? 16 : 10) + static_cast<uint64_t>(hex ? HexValue(Cur()) : Cur() - '0');
          fits = code <= 0xFFFFFFFFu;
        }
        Advance();
      }
      // A code too long for 32 bits appends nothing.
      if (fits) AppendCodeUnit(value, static_cast<uint32_t>(code & 0xFFFF));
    } else {
      break;
    }
  }
  return value;
}

TToken& TLexer::GetNextToken(bool ignoreComments, TToken& token)
{
  return ReadToken(TReadMode::Full, ignoreComments, token);
}

TToken& TLexer::GetNextTokenPartial(TToken& token)
{
  return ReadToken(TReadMode::Partial, false, token);
}

TToken& TLexer::GetNextTokenFast(TToken& token)
{
  return ReadToken(TReadMode::Fast, false, token);
}

TToken& TLexer::ReadToken(TReadMode mode, bool ignoreComments, TToken& token)
{
  for (;;) {
    while (!AtEnd() && IsWhite(Cur())) Advance();
    if (AtEnd()) {
      token.tokenType = ttEOF;
      if (mode != TReadMode::Full) {
        token.position = REdtPosition;
        token.line = Line;
        token.col = Col;
        token.endLine = Line;
        token.len = 1;
      }
      return token;
    }
    token.value.clear();
    token.position = REdtPosition;
    token.line = Line;
    token.col = Col;
    token.endLine = Line;
    const size_t start = curPos;
    const int32_t startPosition = REdtPosition;
    const char c = Cur();
    if (AtCommentStart()) {
      int32_t read = 0;
      int32_t lineFeeds = 0;
      token.tokenType = ReadComment(read, lineFeeds);
      if (ignoreComments) continue;
      token.endLine = Line;
      token.len = read - lineFeeds;
      if (!syntaxHighlightMode) {
        size_t end = start;
        for (int32_t k = 0; k < token.len; ++k) end = CharEnd(end);
        token.value = LexString.substr(start, end - start);
      }
      return token;
    }
    if (IsDigit(c) || c == '$') {
      token.tokenType = ReadNumber();
      token.len = static_cast<int32_t>(curPos - start);
      if (!syntaxHighlightMode) token.value = LexString.substr(start, curPos - start);
      return token;
    }
    if (IsIdentStart(c)) {
      ReadIdentifier();
      if (mode == TReadMode::Partial) {
        token.tokenType = ttIdent;
      } else {
        token.value = LexString.substr(start, curPos - start);
        token.tokenType = KeywordKind(token.value);
      }
      token.len = static_cast<int32_t>(curPos - start);
      token.endLine = Line;
      token.endCol = Col;
      return token;
    }
    if (c == '\'' || c == '#') {
      token.tokenType = ttString;
      const std::string value = ReadString();
      if (mode == TReadMode::Full) token.value = value;
      token.len = REdtPosition - startPosition;
      return token;
    }
    const char n = Next();
    TTokenType two = ttNone;
    if (c == ':' && n == '=') two = ttAssign;
    if (c == '<' && n == '>') two = ttNotEqual;
    if (c == '<' && n == '=') two = ttLE;
    if (c == '>' && n == '=') two = ttGE;
    if (two != ttNone) {
      token.tokenType = two;
      if (mode != TReadMode::Fast) token.value = LexString.substr(start, 2);
      token.len = 2;
      Advance();
      Advance();
      return token;
    }
    const std::string character = LexString.substr(start, CharEnd(start) - start);
    token.tokenType = mode == TReadMode::Partial ? ttError : TextToToken(character);
    if (mode != TReadMode::Fast) token.value = character;
    token.len = 1;
    Advance();
    return token;
  }
}

TToken& TLexer::GetNextTokenFromAnyPosition(uint8_t insideComment, TToken& token)
{
  if (insideComment != 1 && insideComment != 2) {
    token.len = 0;
    return token;
  }
  return GetNextTokenSyntax(insideComment, token);
}

TToken& TLexer::GetNextTokenSyntax(uint8_t insideComment, TToken& token)
{
  token.value.clear();
  token.line = Line;
  token.col = Col;
  token.endLine = Line;
  token.endCol = Col;
  const size_t start = curPos;
  const int32_t startPosition = REdtPosition;
  auto finish = [&](TTokenType kind) -> TToken& {
    token.tokenType = kind;
    token.value = LexString.substr(start, curPos - start);
    token.len = static_cast<int32_t>(CodePointCount(token.value));
    token.endLine = Line;
    token.endCol = Col;
    return token;
  };
  int32_t lineFeeds = 0;
  if (insideComment == 1 || insideComment == 2) {
    FinishComment(insideComment, lineFeeds);
    return finish(insideComment == 1 ? ttCommentCurl : ttCommentStar);
  }
  if (AtEnd()) {
    token.tokenType = ttEOF;
    token.len = 1;
    return token;
  }
  const char c = Cur();
  if (AtCommentStart()) {
    int32_t read = 0;
    return finish(ReadComment(read, lineFeeds));
  }
  if (IsDigit(c) || c == '$') return finish(ReadNumber());
  if (IsIdentStart(c)) {
    token.position = startPosition;
    ReadIdentifier();
    finish(ttIdent);
    token.tokenType = KeywordKind(token.value);
    return token;
  }
  if (c == '\'' || c == '#') {
    token.position = startPosition;
    ReadString();
    return finish(ttString);
  }
  if (c == ':' && Next() == '=') {
    Advance();
    Advance();
    return finish(ttAssign);
  }
  token.tokenType = ttError;
  token.value = LexString.substr(start, CharEnd(start) - start);
  token.len = 1;
  Advance();
  return token;
}

void TLexer::setStartLine(int32_t n)
{
  curPos = 0;
  Col = 0;
  int32_t passed = 0;
  int32_t lineFeeds = 0;
  while (lineFeeds < n && !AtEnd()) {
    if (Cur() == '\n') ++lineFeeds;
    curPos = CharEnd(curPos);
    ++passed;
  }
  Line = n;
  REdtPosition = passed - lineFeeds;
}

void TLexer::LineFlagParse(int32_t startL, std::vector<uint8_t>& lineFlags)
{
  setStartLine(startL);
  if (startL < 0 || static_cast<size_t>(startL) >= lineFlags.size()) return;
  uint8_t state = lineFlags[static_cast<size_t>(startL)];
  int32_t line = startL;
  while (!AtEnd()) {
    const char c = Cur();
    if (state == 0) {
      if (c == '{') {
        state = 1;
        ++curPos;
      } else if (c == '(' && Next() == '*') {
        state = 2;
        curPos += 2;
      } else if (c == '/' && Next() == '/') {
        state = 3;
        curPos += 2;
      } else {
        ++curPos;
      }
    } else if (state == 1 && c == '}') {
      state = 0;
      ++curPos;
    } else if (state == 2 && c == '*' && Next() == ')') {
      state = 0;
      curPos += 2;
    } else {
      ++curPos;
    }
    // A line feed starts a new line only when a character follows it.
    if (c == '\n' && !AtEnd()) {
      ++line;
      if (state == 3) state = 0;
      if (static_cast<size_t>(line) >= lineFlags.size()) break;
      uint8_t& flag = lineFlags[static_cast<size_t>(line)];
      if (flag == state) break;
      flag = state;
    }
  }
}
