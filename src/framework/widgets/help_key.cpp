#include "framework/widgets/help_key.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

#include "framework/program/services.h"

namespace {

// F1 pressed in the window or any of its controls opens the window's topic. It is taken
// before any shortcut is looked for: a tool window shares the shortcuts of the main window,
// whose own F1 would otherwise make the key ambiguous and open nothing.
class THelpKey final : public QObject {
public:
  THelpKey(QWidget* window, std::function<int32_t()> helpContext)
      : QObject(window), helpContext_(std::move(helpContext))
  {
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (!override && event->type() != QEvent::KeyPress) return false;
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::HelpContents)) return false;
    event->accept();
    if (!override) MainServices().ShowHelpTopic(helpContext_());
    return true;
  }

private:
  std::function<int32_t()> helpContext_;
};

}  // namespace

void AddHelpKey(QWidget* window, int32_t helpContext)
{
  AddHelpKey(window, [helpContext] { return helpContext; });
}

void AddHelpKey(QWidget* window, std::function<int32_t()> helpContext)
{
  window->installEventFilter(new THelpKey(window, std::move(helpContext)));
}
