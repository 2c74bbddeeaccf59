#pragma once
// The colours and font styles of the code editors, one set shared by all of them: the
// light set at start, switched by TSyntaxCombo::SetDarkMode.

#include <QColor>

#include "script/token.h"

struct TSyntaxScheme {
  QColor background, currentLine, text, keyword, number, string, assign, comment, selectedText,
      selection;
};

const TSyntaxScheme& SyntaxScheme();
void SetSyntaxScheme(bool dark);

// The token kinds drawn as keywords (bold): the statement and operator words, nil,
// procedure, function and var; the object type names are not among them.
bool IsHighlightKeyword(TTokenType kind);
