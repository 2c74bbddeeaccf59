/*
 * Paints and measures list rows from a picture function, a set of places and an optional row
 * filter. Both paint and sizeHint pass the places through Scaled, so the measured width agrees
 * with where the name is drawn.
 */
#include "ui/editors/widgets/element_row_delegate.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int kPictureSize = 16;

int Scaled(const QStyleOptionViewItem& option, int designPixels)
{
  // Without a widget the sizes stay unscaled. At 144 dpi the 16-pixel picture becomes 24.
  const int dpi = option.widget ? option.widget->logicalDpiY() : 96;
  return designPixels * dpi / 96;
}

}  // namespace

TElementRowDelegate::TElementRowDelegate(QObject* parent, TPicture picture, TPlaces places,
                                         TShown shown)
    : QStyledItemDelegate(parent),
      picture_(std::move(picture)),
      places_(places),
      shown_(std::move(shown))
{}

void TElementRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
  // Leaves before the background and selection are painted; sizeHint does not ask the filter, so
  // the row keeps its height.
  if (shown_ && !shown_(index)) return;
  const QRect r = option.rect;
  painter->save();
  painter->fillRect(r, Qt::white);
  if (option.state & QStyle::State_Selected) {
    const QColor selected(198, 211, 239);
    painter->setPen(selected);
    painter->setBrush(selected);
    // An outline drawn with a one-pixel pen reaches one pixel past its rectangle, so the rectangle
    // is shrunk to stay inside the row.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
  }
  const int size = Scaled(option, kPictureSize);
  const QRect square(r.left() + Scaled(option, places_.pictureLeft),
                     r.top() + (r.height() - size) / 2, size, size);
  if (picture_) picture_(*painter, square, index);
  painter->setPen(option.palette.color(QPalette::Text));
  painter->setFont(option.font);
  painter->drawText(r.adjusted(Scaled(option, places_.textLeft), 0, 0, 0),
                    Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
  painter->restore();
}

QSize TElementRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
  const int height = std::max(option.fontMetrics.height(), Scaled(option, kPictureSize)) +
                     Scaled(option, places_.extraHeight);
  const int width = Scaled(option, places_.textLeft) +
                    option.fontMetrics.horizontalAdvance(index.data().toString()) + 4;
  return {width, height};
}
