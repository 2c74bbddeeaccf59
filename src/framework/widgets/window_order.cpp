/*
 * Keeps the program's windows in front-to-back order through one event filter on the application
 * object. Until TrackWindowOrder has run with an application object present, WindowsFrontToBack
 * gives an empty list.
 */
#include "framework/widgets/window_order.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class TWindowOrderWatcher : public QObject {
public:
  using QObject::QObject;

  QList<QWidget*> FrontToBack()
  {
    // A destroyed window leaves a null entry, dropped here.
    order_.removeAll(QPointer<QWidget>());
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& w : order_) windows << w.data();
    return windows;
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowActivate) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow()) return false;
    // Removing first keeps each window in the list once: A, B, C becomes C, A, B when C is
    // activated.
    order_.removeAll(QPointer<QWidget>(widget));
    order_.prepend(widget);
    return false;
  }

private:
  QList<QPointer<QWidget>> order_;
};

// Owned by the application; gone with it.
QPointer<TWindowOrderWatcher> Watcher;

}  // namespace

void TrackWindowOrder()
{
  if (Watcher || !qApp) return;
  Watcher = new TWindowOrderWatcher(qApp);
  qApp->installEventFilter(Watcher);
}

QList<QWidget*> WindowsFrontToBack()
{
  return Watcher ? Watcher->FrontToBack() : QList<QWidget*>();
}
