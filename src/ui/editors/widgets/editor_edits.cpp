/*
 * Recognises Return and keypad Enter presses, checking the event type before the cast.
 */
#include "ui/editors/widgets/editor_edits.h"

#include <QKeyEvent>

bool IsEnterKey(const QEvent* event)
{
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}
