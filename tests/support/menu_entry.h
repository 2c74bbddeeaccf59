#pragma once

#include <QAction>
#include <QMenu>
#include <QString>

// The entry of a menu with this caption, or null.
inline QAction* MenuEntry(const QMenu& menu, const QString& caption)
{
  for (QAction* action : menu.actions())
    if (action->text() == caption) return action;
  return nullptr;
}
