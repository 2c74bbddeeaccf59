/*
 * Maps token kinds to their texts and back through one table indexed by kind number. Keyword
 * lookup walks a separate list of kinds but compares with the same table, so a keyword's spelling
 * is kept in one place and the table's order must follow the enum.
 */
#include "script/token.h"

#include <array>
#include <strings.h>

namespace {

// Texts of kinds 0..76 in kind order.
constexpr std::array<const char*, ttNone> kTokenTexts = {
  "+", "-", "*", "/", "=", "<>", "<", "<=", ">", ">=", ":=", "(", ")", "[", "]", "{", "}", ";",
  ":", ",", ".", "..", "PROGRAM", "BEGIN", "WHILE", "CONTINUE", "BREAK", "EXIT", "DO", "IF",
  "THEN", "ELSE", "FOR", "TO", "DOWNTO", "REPEAT", "UNTIL", "CASE", "WITH", "TRUE", "FALSE",
  "AND", "OR", "XOR", "DIV", "MOD", "SHL", "SHR", "AS", "NOT", "IS", "IN", "END", "ID", "EOF",
  "ERROR", "EMPTY", "COMMENT", "COMMENT", "COMMENT", "INTEGER", "FLOAT", "STRING", "NIL",
  "PROCEDURE", "FUNCTION", "VAR", "PATIENT", "OBJECT", "DATASET", "IMAGE", "MESH", "VOLUME",
  "POINTCLOUD", "SLICE", "MESHVERTEX", "MESHEDGE",
};

// A list apart from the table, since the table also holds texts such as ID, EOF and INTEGER that
// are not keywords: KeywordKind answers ttIdent for those.
constexpr std::array kKeywords = {
  ttNil, ttProgram, ttProcedure, ttFunction, ttVar, ttBegin, ttEnd, ttWhile, ttContinue,
  ttBreak, ttExit, ttDo, ttIf, ttThen, ttElse, ttFor, ttTo, ttDownTo, ttRepeat, ttUntil,
  ttCase, ttWith, ttTrue, ttFalse, ttAnd, ttOr, ttXOr, ttIntDiv, ttMod, ttShl, ttShr, ttAs,
  ttNot, ttIs, ttIn, ttPatient, ttObject, ttDataset, ttImage, ttMesh, ttVolume, ttPtCloud,
  ttSlice, ttMeshVertex, ttMeshEdge,
};

// Comparing lengths first rejects mere prefixes and keeps strncasecmp within a view that need not
// end in a zero byte.
bool SameText(std::string_view a, const char* b)
{
  const size_t n = std::char_traits<char>::length(b);
  return a.size() == n && strncasecmp(a.data(), b, n) == 0;
}

}  // namespace

std::string TokenToText(TTokenType kind)
{
  // ttNone equals the table's size, so this test also keeps the index in range.
  return kind < ttNone ? kTokenTexts[kind] : "";
}

TTokenType TextToToken(std::string_view text)
{
  // The three comment kinds share one text; the first of them is the answer.
  for (size_t k = 0; k < kTokenTexts.size(); ++k)
    if (SameText(text, kTokenTexts[k])) return static_cast<TTokenType>(k);
  return ttError;
}

TTokenType KeywordKind(std::string_view text)
{
  // The shortest keywords have two letters (DO, IF) and the longest ten (POINTCLOUD, MESHVERTEX);
  // a longer keyword would need a higher bound here.
  if (text.size() < 2 || text.size() > 10) return ttIdent;
  for (TTokenType kind : kKeywords)
    if (SameText(text, kTokenTexts[kind])) return kind;
  return ttIdent;
}
