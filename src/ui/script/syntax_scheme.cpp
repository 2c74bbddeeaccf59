/*
 * Keeps the colours in one static object that is handed out by reference, so a held reference
 * shows the new colours once SetSyntaxScheme has assigned over it.
 */
#include "ui/script/syntax_scheme.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

TSyntaxScheme LightScheme()
{
  return {Qt::white,
          QGuiApplication::palette().color(QPalette::ToolTipBase),
          Qt::black,
          QColor(0, 0, 128),
          QColor(0, 0, 255),
          QColor(0, 0, 255),
          QColor(128, 0, 128),
          QColor(0, 128, 0),
          Qt::white,
          QColor(83, 109, 165)};
}

TSyntaxScheme DarkScheme()
{
  return {QColor(45, 47, 50),    QColor(0, 0, 0),       QColor(255, 249, 240), QColor(255, 224, 188),
          QColor(255, 127, 170), QColor(127, 170, 255), QColor(255, 249, 240), QColor(188, 231, 132),
          QColor(0, 0, 0),       QColor(127, 170, 255)};
}

TSyntaxScheme& Scheme()
{
  // Built on the first call, not at static initialisation, because LightScheme reads the
  // application palette.
  static TSyntaxScheme scheme = LightScheme();
  return scheme;
}

}  // namespace

const TSyntaxScheme& SyntaxScheme() { return Scheme(); }

void SetSyntaxScheme(bool dark) { Scheme() = dark ? DarkScheme() : LightScheme(); }

bool IsHighlightKeyword(TTokenType kind)
{
  // The range relies on the declaration order of TTokenType: a kind inserted between ttProgram and
  // ttEnd counts as a keyword.
  return (kind >= ttProgram && kind <= ttEnd) || kind == ttNil || kind == ttProcedure ||
         kind == ttFunction || kind == ttVar;
}
