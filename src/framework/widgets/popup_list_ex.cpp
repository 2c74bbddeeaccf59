/*
 * An application-wide event filter counts the open popup menus and reports to the active form only
 * when the count leaves or returns to zero.
 */
#include "framework/widgets/popup_list_ex.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

#include "framework/widgets/base_form.h"

namespace {

TPopupListEx* installed = nullptr;

TBaseForm* ActiveForm()
{
  return qobject_cast<TBaseForm*>(QApplication::activeWindow());
}

}  // namespace

bool TPopupListEx::eventFilter(QObject* watched, QEvent* event)
{
  auto* menu = qobject_cast<QMenu*>(watched);
  if (!menu || !menu->isWindow()) return false;
  if (event->type() == QEvent::Show) {
    // The count rises even when no form is active, so the later hides still balance it.
    if (openMenus_++ == 0)
      if (TBaseForm* form = ActiveForm()) form->PopupMenuLoopEntered(menu);
  } else if (event->type() == QEvent::Hide && openMenus_ > 0) {
    // A menu with one submenu counts 1, 2, 1, 0, so only the last hide reports.
    if (--openMenus_ == 0)
      if (TBaseForm* form = ActiveForm()) {
        form->PopupMenuClosed(menu);
        form->PopupMenuLoopExited(menu);
      }
  }
  return false;
}

void InstallPopupListEx()
{
  if (installed || !qApp) return;
  installed = new TPopupListEx(qApp);
  qApp->installEventFilter(installed);
}

void RemovePopupListEx()
{
  delete installed;
  installed = nullptr;
}
