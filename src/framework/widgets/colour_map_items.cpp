#include "framework/widgets/colour_map_items.h"

#include <QAbstractItemView>
#include <QPainter>
#include <algorithm>
#include <cmath>

TColourMapItemDelegate::TColourMapItemDelegate(QWidget* list, int itemHeight)
    : QStyledItemDelegate(list), list_(list), itemHeight_(itemHeight)
{}

int TColourMapItemDelegate::BarWidth() const
{
  return int(std::lround(0.6 * list_->width()));
}

void TColourMapItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
  // The row spans the list's width even where the view lays its items out narrower.
  QRect r = option.rect;
  if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
    r.setWidth(std::max(r.width(), view->viewport()->width() - r.left()));
  painter->save();
  painter->fillRect(r, Qt::white);
  if (option.state & QStyle::State_Selected) painter->fillRect(r, QColor(198, 211, 239));
  const int bar = BarWidth();
  painter->setPen(option.palette.color(QPalette::WindowText));
  painter->drawText(QRect(r.left() + bar + 4, r.top(), r.width() - bar - 4, r.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
  const QImage image = index.data(Qt::UserRole).value<QImage>();
  if (!image.isNull()) {
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRect(r.left() + 2, r.top() + 2, bar, r.height() - 4), image);
  }
  painter->restore();
}

QSize TColourMapItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
  const int text = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
  return {2 + BarWidth() + 4 + text, itemHeight_};
}
