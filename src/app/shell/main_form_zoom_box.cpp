#include "app/shell/main_form_zoom_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/display2d/display_2d.h"
#include "app/display2d/display_navigation.h"
#include "framework/widgets/task_message.h"

namespace {

// The zoom box's keys: digits, "/", Backspace and Enter; any other character is refused
// with a beep. Keys without a character (the text cursor's moves) pass.
class TZoomBoxKeys : public QObject {
public:
  TZoomBoxKeys(std::function<void()> enter, QObject* parent)
      : QObject(parent), enter_(std::move(enter))
  {}

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      enter_();
      return true;
    }
    const QString text = key->text();
    if (text.size() != 1 || !text.front().isPrint()) return false;
    const char16_t c = text.front().unicode();
    if ((c >= u'0' && c <= u'9') || c == u'/') return false;
    QApplication::beep();
    return true;
  }

private:
  std::function<void()> enter_;
};

// The list closing, chosen from or not: the box gives up the focus once the focus has
// come back to it.
class TZoomListClosed : public QObject {
public:
  TZoomListClosed(std::function<void()> closed, QObject* parent)
      : QObject(parent), closed_(std::move(closed))
  {}

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Hide) QTimer::singleShot(0, this, closed_);
    return false;
  }

private:
  std::function<void()> closed_;
};

// Takes the keyboard focus from the box (or its line edit) when it has it.
void TakeFocusFrom(QComboBox& box)
{
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == &box || box.isAncestorOf(focus))) focus->clearFocus();
}

}  // namespace

TMainFormZoomBox::TMainFormZoomBox(QComboBox& box, TDisplay2D& display)
    : box_(box), display_(display)
{
  box_.clear();
  for (const char* entry : ZoomListEntries) box_.addItem(QLatin1String(entry));
  box_.setMaxVisibleItems(int(ZoomListEntries.size()));
  // Typed values are applied on Enter only: no completion, nothing added to the list.
  box_.setCompleter(nullptr);
  box_.setInsertPolicy(QComboBox::NoInsert);
  const QFontMetrics metrics(box_.font());
  int widest = 0;
  for (int i = 0; i < box_.count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(box_.itemText(i)));
  box_.setMinimumWidth(widest + box_.style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       8 * box_.logicalDpiX() / 96);
  box_.installEventFilter(new TZoomBoxKeys([this] { Enter(); }, &box_));
  box_.view()->window()->installEventFilter(
      new TZoomListClosed([box = &box_] { TakeFocusFrom(*box); }, &box_));
  QObject::connect(&box_, &QComboBox::activated, &box_,
                   [this](int index) { Choose(box_.itemText(index)); });
  box_.setCurrentText(QString::fromStdString(ZoomText(display_.Zoom2D())));
}

void TMainFormZoomBox::Choose(const QString& entry)
{
  box_.setCurrentText(entry);
  display_.ZoomCBClick(entry.toStdString());
  LeaveBox();
}

void TMainFormZoomBox::Enter()
{
  display_.ZoomCBEnter(box_.currentText().toStdString());
  LeaveBox();
}

void TMainFormZoomBox::ShowZoom(const std::string& text)
{
  box_.setCurrentText(QString::fromStdString(text));
}

void TMainFormZoomBox::ShowInvalidZoom(const std::string& message)
{
  ShowTaskMessage(&display_, QString(), QString::fromStdString(message), tdiWarning, tcbOk);
}

void TMainFormZoomBox::LeaveBox()
{
  TakeFocusFrom(box_);
}
