#include "framework/widgets/long_run_scope.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "framework/program/long_run.h"

TLongRunScope::TLongRunScope(QWidget* window, TProgressGauge* gauge, QLabel* message,
                             bool holdOthers)
    : TLongRunScope(window, gauge, message, holdOthers, &TLongRunScope::LetEventsThrough)
{}

TLongRunScope::TLongRunScope(QWidget* window, TProgressGauge* gauge, QLabel* message,
                             bool holdOthers, std::function<void()> letEventsThrough)
{
  if (holdOthers) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != window && top->isVisible()) others_.emplace_back(top);
    qApp->installEventFilter(this);
  }
  frame_ = std::make_unique<TLongRunFrame>(gauge, std::move(letEventsThrough), std::stop_token{},
                                           holdOthers);
  if (message)
    frame_->SetShowMessage([label = QPointer<QLabel>(message)](const std::string& text) {
      if (label) label->setText(QString::fromStdString(text));
    });
}

TLongRunScope::~TLongRunScope()
{
  qApp->removeEventFilter(this);
  // The repaints held back: a dropped update request leaves the window waiting for one.
  for (const QPointer<QWidget>& other : others_)
    if (other && other->isVisible()) {
      other->update();
      QCoreApplication::postEvent(other, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
  frame_.reset();
}

void TLongRunScope::LetEventsThrough()
{
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::ExcludeSocketNotifiers);
}

bool TLongRunScope::Held(QObject* watched) const
{
  if (auto* window = qobject_cast<QWindow*>(watched)) {
    return std::any_of(others_.begin(), others_.end(), [window](const QPointer<QWidget>& other) {
      return other && other->windowHandle() == window;
    });
  }
  return std::any_of(others_.begin(), others_.end(),
                     [watched](const QPointer<QWidget>& other) { return other == watched; });
}

bool TLongRunScope::eventFilter(QObject* watched, QEvent* event)
{
  const QEvent::Type type = event->type();
  if ((type == QEvent::UpdateRequest || type == QEvent::Expose) && Held(watched)) return true;
  return QObject::eventFilter(watched, event);
}
