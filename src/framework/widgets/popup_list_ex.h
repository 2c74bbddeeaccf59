#pragma once

#include <QObject>

// Tells the active window (a TBaseForm) when a popup menu loop starts, when its menu
// closes and when the loop ends (PopupMenuLoopEntered, PopupMenuClosed,
// PopupMenuLoopExited). Submenus belong to the loop of the menu that opened them.
class TPopupListEx : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int openMenus_ = 0;
};

// Installs the one TPopupListEx on the application (idempotent) / removes it.
void InstallPopupListEx();
void RemovePopupListEx();
