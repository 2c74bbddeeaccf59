#include "app/shell/console_list_box.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/state/console_lines.h"
#include "framework/widgets/dpi_scale.h"
#include "framework/widgets/image_list.h"
#include "framework/widgets/owner_drawn_menus.h"

namespace {

constexpr int PriorityRole = ConsolePriorityRole;
constexpr int IconRole = ConsoleIconRole;
constexpr int LineRole = Qt::UserRole + 2;  // the line's number since the program started

// Draws and measures console rows: selection and focus are ignored.
class TConsoleDelegate : public QStyledItemDelegate {
public:
  TConsoleDelegate(TConsoleListBox& list) : QStyledItemDelegate(&list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    const QPalette& palette = list_.palette();
    const auto priority = static_cast<uint8_t>(index.data(PriorityRole).toInt());
    const int icon = index.data(IconRole).toInt();
    const QRect r = option.rect;
    painter->fillRect(r, palette.color(QPalette::Button));
    const TImageList* images = list_.ImageListMain;
    const bool hasIcon = icon >= 0;
    if (hasIcon && images && icon < images->Count())
      painter->drawImage(QPoint(r.left(), r.top() + Scaled(1)), images->Image(icon));
    const QFontMetrics metrics(list_.font());
    const int left = r.left() + Scaled(hasIcon ? 24 : 2);
    const int top = r.top() + (r.height() - metrics.height()) / 2;
    painter->save();
    painter->setPen(ConsoleTextColor(priority, palette.color(QPalette::ButtonText)));
    painter->drawText(QRect(left, top, r.right() - left, metrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
  {
    const QFontMetrics metrics(list_.font());
    const QString text = index.data(Qt::DisplayRole).toString();
    int height = metrics.height() + Scaled(2);
    if (index.data(IconRole).toInt() >= 0) height = std::max(height, Scaled(24));
    return {metrics.horizontalAdvance(text) + Scaled(26), height};
  }

private:
  int Scaled(int designPixels) const { return MulDivRound(designPixels, list_.logicalDpiX(), 96); }

  TConsoleListBox& list_;
};

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption)
{
  QAction* item = menu->addAction(caption);
  item->setObjectName(QLatin1String(name));
  return item;
}

}  // namespace

QColor ConsoleTextColor(uint8_t priority, const QColor& buttonText)
{
  if (priority == 1) return QColor(96, 96, 204);
  if (priority == 2) return QColor(255, 0, 0);
  return buttonText;
}

TConsoleListBox::TConsoleListBox(TConsoleLines& lines, QWidget* parent)
    : QListWidget(parent), lines_(lines)
{
  setObjectName(QStringLiteral("ConsoleListBox"));
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setUniformItemSizes(false);
  setItemDelegate(new TConsoleDelegate(*this));
  QPalette shade = palette();
  shade.setColor(QPalette::Base, shade.color(QPalette::Button));
  setPalette(shade);

  PopupMenuConsole = new QMenu(this);
  PopupMenuConsole->setObjectName(QStringLiteral("PopupMenuConsole"));
  PopupMenuConsole->setStyle(new TMenuStyle);
  QAction* title = AddMenuItem(PopupMenuConsole, "PopConsoleTitle", QStringLiteral("Console"));
  title->setEnabled(false);
  connect(AddMenuItem(PopupMenuConsole, "PopConsoleCopy", QStringLiteral("&Copy All")),
          &QAction::triggered, this, &TConsoleListBox::PopConsoleCopyClick);
  connect(AddMenuItem(PopupMenuConsole, "PopConsoleCopyLast", QStringLiteral("Copy Last Line")),
          &QAction::triggered, this, &TConsoleListBox::PopConsoleCopyLastClick);
  PopupMenuConsole->addSeparator();
  connect(AddMenuItem(PopupMenuConsole, "PopConsoleClear", QStringLiteral("C&lear All")),
          &QAction::triggered, this, &TConsoleListBox::PopConsoleClearClick);
}

void TConsoleListBox::Refresh()
{
  // The store drops its oldest lines and appends new ones: drop the rows of lines gone,
  // then add rows for the lines that have none yet.
  const std::deque<TConsoleLine>& lines = lines_.Lines();
  const auto stored = static_cast<int>(lines.size());
  if (stored == 0) clear();
  while (count() > 0 &&
         (count() > stored || item(0)->data(LineRole).toULongLong() < lines_.FirstLineNumber()))
    delete takeItem(0);
  for (int i = count(); i < stored; ++i) {
    const TConsoleLine& line = lines[static_cast<size_t>(i)];
    auto* row = new QListWidgetItem(QString::fromStdString(line.text));
    row->setData(PriorityRole, line.priority);
    row->setData(IconRole, line.imIdx);
    row->setData(LineRole, static_cast<qulonglong>(lines_.FirstLineNumber() + i));
    addItem(row);
  }
  scrollToBottom();
  if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < 50) {
    viewport()->update();
    return;
  }
  viewport()->repaint();
  sinceRepaint_.start();
}

void TConsoleListBox::contextMenuEvent(QContextMenuEvent* event)
{
  PopupMenuConsole->popup(event->globalPos());
}

void TConsoleListBox::PopConsoleCopyClick()
{
  const std::string text = lines_.AllText();
  if (text.empty()) return;
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TConsoleListBox::PopConsoleCopyLastClick()
{
  const std::string text = lines_.LastLineText();
  if (text.empty()) return;
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TConsoleListBox::PopConsoleClearClick()
{
  lines_.Clear();
  clear();
}
