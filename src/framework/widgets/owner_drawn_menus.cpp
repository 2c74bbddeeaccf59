#include "framework/widgets/owner_drawn_menus.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "framework/widgets/base_form.h"
#include "framework/widgets/dpi_scale.h"

TMenuColors MenuColors;

void SetMenuColors()
{
  const QPalette palette = QApplication::palette();
  MenuColors.item = palette.color(QPalette::Base);
  MenuColors.gutter = palette.color(QPalette::Button);
  MenuColors.text = palette.color(QPalette::Text);
  MenuColors.grayText = palette.color(QPalette::Disabled, QPalette::Text);
  MenuColors.highlight = QColor(220, 231, 255);
  MenuColors.frame = QColor(116, 149, 216);
}

namespace {

int S(int n, int dpi)
{
  return MulDivRound(n, dpi, 96);
}

QRect FromEdges(int left, int top, int right, int bottom)
{
  return QRect(left, top, right - left, bottom - top);
}

// An etched line (a shadow line with a light line below) along y from left to right.
void EtchedLine(QPainter& canvas, int left, int right, int y)
{
  const QPalette palette = QApplication::palette();
  canvas.setPen(palette.color(QPalette::Mid));
  canvas.drawLine(left, y, right - 1, y);
  canvas.setPen(palette.color(QPalette::Light));
  canvas.drawLine(left, y + 1, right - 1, y + 1);
}

void DrawCheckMark(QPainter& canvas, const QRect& box, int dpi)
{
  const int size = S(13, dpi);
  const QRect mark(box.left() + (box.width() - size) / 2, box.top() + (box.height() - size) / 2,
                   size, size);
  QPen pen(MenuColors.text, qMax(1, S(2, dpi)));
  canvas.setPen(pen);
  canvas.setBrush(Qt::NoBrush);
  const QPointF points[] = {{mark.left() + size * 0.2, mark.top() + size * 0.5},
                            {mark.left() + size * 0.42, mark.top() + size * 0.72},
                            {mark.left() + size * 0.8, mark.top() + size * 0.28}};
  canvas.drawPolyline(points, 3);
}

int TextFlags(unsigned state)
{
  return Qt::TextSingleLine | Qt::TextExpandTabs |
         ((state & mdsNoAccel) ? Qt::TextHideMnemonic : Qt::TextShowMnemonic);
}

}  // namespace

TMenuItemLayout MenuItemLayout(const QRect& R, int imageWidth, int textHeight, int dpi)
{
  const int left = R.left(), top = R.top(), right = R.left() + R.width(),
            bottom = R.top() + R.height();
  const int w = imageWidth;
  TMenuItemLayout layout;
  layout.gutter = FromEdges(left, top, left + w + S(6, dpi), bottom);
  layout.itemArea = FromEdges(left + w + S(6, dpi), top, right, bottom);
  layout.checkBox =
      FromEdges(left + S(1, dpi), top + S(1, dpi), left + w + S(5, dpi), bottom - S(1, dpi));
  int textTop = top + S(6, dpi), textBottom = bottom - S(6, dpi);
  const int room = textBottom - textTop;
  if (textHeight < room) {
    textTop += (room - textHeight) / 2;
    textBottom -= (room - textHeight) / 2;
  }
  layout.text = FromEdges(left + w + S(10, dpi), textTop, right, textBottom);
  return layout;
}

int MenuItemDPI(const QAction* item)
{
  for (const QObject* owner = item ? item->parent() : nullptr; owner; owner = owner->parent())
    if (const auto* form = qobject_cast<const TBaseForm*>(owner)) return form->PixelsPerInch;
  return 96;
}

void MenuMeasureItem(const TMenuItemInfo& item, const QFontMetrics& canvas, int dpi,
                     const QSize& imageSize, int& width, int& height)
{
  if (item.caption == QLatin1String("-")) return;
  height = qMax(canvas.height() + S(12, dpi), imageSize.height() + S(4, dpi));
  width += S(10, dpi);
}

void MenuMeasureTitleItem(const TMenuItemInfo& item, const QFontMetrics& canvas, int dpi,
                          const QSize& imageSize, int& width, int& height)
{
  if (item.caption == QLatin1String("-")) return;
  height = canvas.height() + S(12, dpi);
  width = width - imageSize.width() + S(4, dpi);
}

void MenuDrawItem(const TMenuItemInfo& item, QPainter& canvas, const QRect& R, unsigned state,
                  int dpi, const QSize& imageSize)
{
  const bool disabled = state & mdsDisabled;
  TMenuItemLayout L = MenuItemLayout(R, imageSize.width(), canvas.fontMetrics().height(), dpi);
  canvas.save();
  canvas.fillRect(L.itemArea, MenuColors.item);
  canvas.fillRect(L.gutter, MenuColors.gutter);
  if ((state & mdsSelected) && !disabled) {
    canvas.setPen(MenuColors.frame);
    canvas.setBrush(MenuColors.highlight);
    const qreal radius = S(3, dpi) / 2.0;
    canvas.drawRoundedRect(R.adjusted(0, 0, -1, -1), radius, radius);
  }
  if (item.caption == QLatin1String("-")) {
    const int half = L.text.height() / 2;
    EtchedLine(canvas, L.text.left(), L.text.left() + L.text.width(), L.text.top() + half);
    canvas.restore();
    return;
  }
  if (item.checked && !disabled) {
    canvas.setPen(MenuColors.frame);
    canvas.setBrush(MenuColors.highlight);
    canvas.drawRect(L.checkBox.adjusted(0, 0, -1, -1));
    if (item.icon.isNull()) DrawCheckMark(canvas, L.checkBox, dpi);
  }
  if (!item.icon.isNull()) {
    const QPixmap pixmap = item.icon.pixmap(imageSize, disabled ? QIcon::Disabled : QIcon::Normal);
    canvas.drawPixmap(
        QRect(QPoint(L.gutter.left() + S(3, dpi), L.gutter.top() + S(2, dpi)), imageSize), pixmap);
  }
  canvas.setPen(disabled ? MenuColors.grayText : MenuColors.text);
  canvas.setBrush(Qt::NoBrush);
  canvas.drawText(L.text, Qt::AlignLeft | Qt::AlignTop | TextFlags(state), item.caption);
  if (!item.shortCut.isEmpty())
    canvas.drawText(L.text.adjusted(0, 0, -S(10, dpi), 0),
                    Qt::AlignRight | Qt::AlignTop | TextFlags(state), item.shortCut);
  canvas.restore();
}

void MenuDrawTitleItem(const TMenuItemInfo& item, QPainter& canvas, const QRect& R, unsigned,
                       int dpi)
{
  canvas.save();
  canvas.fillRect(R, MenuColors.gutter);
  const int right = R.left() + R.width();
  if (item.caption.isEmpty()) {
    EtchedLine(canvas, R.left(), right, R.top());
  } else {
    if (R.top() > 0) EtchedLine(canvas, R.left(), right, R.top());
    EtchedLine(canvas, R.left(), right, R.top() + R.height() - 2);
    canvas.setPen(MenuColors.text);
    canvas.drawText(FromEdges(R.left() + S(4, dpi), R.top(), right, R.top() + R.height()),
                    Qt::AlignLeft | Qt::AlignVCenter | TextFlags(mdsNoAccel), item.caption);
  }
  canvas.restore();
}

namespace {

// The action an option stands for: the one under its rectangle when that shows the same
// caption (drawing), else the first with that caption (measuring, before layout).
const QAction* ActionFor(const QWidget* widget, const QStyleOptionMenuItem& option)
{
  const auto* menu = qobject_cast<const QMenu*>(widget);
  if (!menu) return nullptr;
  const QString caption = option.text.section('\t', 0, 0);
  const QAction* under = option.rect.isValid() ? menu->actionAt(option.rect.center()) : nullptr;
  if (under && under->text().section('\t', 0, 0) == caption) return under;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator() && action->text().section('\t', 0, 0) == caption) return action;
  return under;
}

bool IsTitle(const QAction* action)
{
  return action && action->objectName().endsWith(QLatin1String("Title"));
}

TMenuItemInfo InfoOf(const QStyleOptionMenuItem& option)
{
  TMenuItemInfo info;
  if (option.menuItemType == QStyleOptionMenuItem::Separator) {
    info.caption = QStringLiteral("-");
    return info;
  }
  info.caption = option.text.section('\t', 0, 0);
  info.shortCut = option.text.section('\t', 1);
  info.icon = option.icon;
  info.checked = option.checkType != QStyleOptionMenuItem::NotCheckable && option.checked;
  return info;
}

// The top of the menu's first item, so that a title there counts as "at the top".
int FirstItemTop(const QWidget* widget)
{
  const auto* menu = qobject_cast<const QMenu*>(widget);
  if (!menu || menu->actions().isEmpty()) return 0;
  return menu->actionGeometry(menu->actions().first()).top();
}

}  // namespace

TMenuStyle::TMenuStyle(QSize imageSize) : imageSize_(imageSize) {}

void TMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuItem || !item || item->menuItemType == QStyleOptionMenuItem::EmptyArea) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  const QAction* action = ActionFor(widget, *item);
  const int dpi = MenuItemDPI(action);
  unsigned state = 0;
  if (item->state & State_Selected) state |= mdsSelected;
  if (!(item->state & State_Enabled)) state |= mdsDisabled;
  if (!styleHint(SH_UnderlineShortcut, option, widget)) state |= mdsNoAccel;
  if (IsTitle(action)) {
    const int top = FirstItemTop(widget);
    painter->save();
    painter->translate(0, top);
    MenuDrawTitleItem(InfoOf(*item), *painter, item->rect.translated(0, -top), state, dpi);
    painter->restore();
  } else {
    MenuDrawItem(InfoOf(*item), *painter, item->rect, state, dpi, imageSize_);
  }
}

QSize TMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
  QSize proposed = QProxyStyle::sizeFromContents(type, option, size, widget);
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuItem || !item) return proposed;
  const QAction* action = ActionFor(widget, *item);
  int width = proposed.width(), height = proposed.height();
  if (IsTitle(action))
    MenuMeasureTitleItem(InfoOf(*item), item->fontMetrics, MenuItemDPI(action), imageSize_, width,
                         height);
  else
    MenuMeasureItem(InfoOf(*item), item->fontMetrics, MenuItemDPI(action), imageSize_, width,
                    height);
  return QSize(width, height);
}

QAction* AddMenuTitle(QMenu* menu, const QString& caption, const char* name)
{
  QAction* title = menu->addAction(caption);
  title->setObjectName(QLatin1String(name));
  title->setEnabled(false);
  return title;
}

void DrawMenusByProgram(QWidget* window)
{
  auto* style = new TMenuStyle;
  style->setParent(window);
  for (QMenu* menu : window->findChildren<QMenu*>()) menu->setStyle(style);
}
