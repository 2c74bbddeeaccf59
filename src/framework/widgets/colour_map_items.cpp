#include "framework/widgets/colour_map_items.h"

#include <QAbstractItemView>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "framework/widgets/base_form.h"

namespace {

constexpr int kItemHeight = 18;
constexpr int kInset = 2;  // around the bar; twice that between bar and name

}  // namespace

TColourMapItemDelegate::TColourMapItemDelegate(QWidget* list, const TBaseForm* form)
    : QStyledItemDelegate(list), list_(list), form_(form)
{}

int TColourMapItemDelegate::Scaled(int designPixels) const
{
  return form_ ? form_->MulDivDPI(designPixels) : designPixels;
}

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
  const int bar = BarWidth(), inset = Scaled(kInset), gap = Scaled(2 * kInset);
  painter->setPen(option.palette.color(QPalette::WindowText));
  painter->drawText(QRect(r.left() + bar + gap, r.top(), r.width() - bar - gap, r.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
  const QImage image = index.data(Qt::UserRole).value<QImage>();
  if (!image.isNull()) {
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRect(r.left() + inset, r.top() + inset, bar, r.height() - 2 * inset),
                       image);
  }
  painter->restore();
}

QSize TColourMapItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
  const int text = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
  return {Scaled(kInset) + BarWidth() + Scaled(2 * kInset) + text, Scaled(kItemHeight)};
}
