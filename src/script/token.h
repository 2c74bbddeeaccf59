#pragma once
// Token kinds of the script language, the token record the lexer fills, and the tables
// of their texts. The kind numbers are fixed: the object-kind mapping of type words and
// the editor's colour sets go by them.

#include <cstdint>
#include <string>
#include <string_view>

enum TTokenType : uint8_t {
  ttPlus, ttMinus, ttMul, ttDiv, ttEqual, ttNotEqual, ttLT, ttLE, ttGT, ttGE, ttAssign,
  ttLParen, ttRParen, ttLBrack, ttRBrack, ttLCurly, ttRCurly, ttSemi, ttColon, ttComma, ttDot,
  ttDotDot, ttProgram, ttBegin, ttWhile, ttContinue, ttBreak, ttExit, ttDo, ttIf, ttThen,
  ttElse, ttFor, ttTo, ttDownTo, ttRepeat, ttUntil, ttCase, ttWith, ttTrue, ttFalse, ttAnd,
  ttOr, ttXOr, ttIntDiv, ttMod, ttShl, ttShr, ttAs, ttNot, ttIs, ttIn, ttEnd, ttIdent, ttEOF,
  ttError, ttEmpty, ttComment, ttCommentCurl, ttCommentStar, ttInt, ttFloat, ttString, ttNil,
  ttProcedure, ttFunction, ttVar, ttPatient, ttObject, ttDataset, ttImage, ttMesh, ttVolume,
  ttPtCloud, ttSlice, ttMeshVertex, ttMeshEdge, ttNone,
};

struct TToken {
  TTokenType tokenType = ttNone;
  std::string value;  // the token's text; what it holds depends on the lexer's entry point
  int32_t position = 0;  // character index from 0, a line break counted once
  int32_t line = 0;  // line of the first character, from 0
  int32_t endLine = 0;  // line just past the token
  int32_t col = 0;  // column of the first character, from 0
  int32_t endCol = 0;  // column just past the token
  int32_t len = 0;  // length in characters
};

// The text of a kind ("+", "BEGIN", "ID", "COMMENT"...); empty for ttNone.
std::string TokenToText(TTokenType kind);
// The first kind whose text equals text without regard to case; ttError when none does.
TTokenType TextToToken(std::string_view text);
// The keyword kind of an identifier's text (case ignored), or ttIdent.
TTokenType KeywordKind(std::string_view text);
