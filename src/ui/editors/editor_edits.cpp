/*
 * Keeps the valid or invalid state of a number edit in its palette alone: MarkEditValid sets or
 * resets the red base and EditMarkedInvalid reads it back, so both need the same red.
 */
#include "ui/editors/editor_edits.h"

#include <QKeyEvent>
#include <QLineEdit>

void MarkEditValid(QLineEdit* edit, bool valid, bool whiteText)
{
  if (valid) {
    // A default palette lets the edit inherit its colours again, text included.
    edit->setPalette(QPalette());
    return;
  }
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, Qt::red);
  if (whiteText) palette.setColor(QPalette::Text, Qt::white);
  edit->setPalette(palette);
}

bool EditMarkedInvalid(const QLineEdit* edit)
{
  return edit->palette().color(QPalette::Base) == QColor(Qt::red);
}

bool IsEnterKey(const QEvent* event)
{
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}
