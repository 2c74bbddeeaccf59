/*
 * Puts a tool window at its stored place, then attaches an event filter that writes later changes
 * back into the same setting. With a placed flag only the position is kept, otherwise the whole
 * geometry.
 */
#include "app/commands/tool_window_place.h"

#include <QEvent>
#include <QWidget>

namespace {

// Copies the window's place into the setting after every move, resize and hide.
class TPlaceKeeper : public QObject {
public:
  // The window owns the keeper and deletes it with itself; rect and placed are held by reference
  // and pointer, so they must outlive the window.
  TPlaceKeeper(QWidget& window, TWindowRect& rect, bool* placed)
      : QObject(&window), window_(window), rect_(rect), placed_(placed)
  {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    const QEvent::Type type = event->type();
    // Events before the native window exists, or while it is minimized, leave the setting alone.
    if (watched == &window_ && window_.isWindow() &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Hide) &&
        window_.testAttribute(Qt::WA_WState_Created) && !window_.isMinimized())
      Keep();
    return false;
  }

private:
  void Keep()
  {
    if (placed_) {
      // Left and top of the frame, as moving the window sets them.
      rect_.left = window_.x();
      rect_.top = window_.y();
      *placed_ = true;
      return;
    }
    // The geometry without frame, matching setGeometry in KeepToolWindowPlace.
    const QRect g = window_.geometry();
    rect_.left = g.left();
    rect_.top = g.top();
    rect_.width = g.width();
    rect_.height = g.height();
  }

  QWidget& window_;
  TWindowRect& rect_;
  bool* placed_;
};

}  // namespace

void KeepToolWindowPlace(QWidget& window, TWindowRect& rect)
{
  window.setGeometry(rect.left, rect.top, rect.width, rect.height);
  new TPlaceKeeper(window, rect, nullptr);
}

void KeepToolWindowPosition(QWidget& window, TWindowRect& rect, bool& placed)
{
  if (placed) window.move(rect.left, rect.top);
  new TPlaceKeeper(window, rect, &placed);
}
