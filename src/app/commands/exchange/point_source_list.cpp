/*
 * Gives a combo box a list with small icons and draws those icons. MakePointSourceList installs a
 * delegate that paints the rows and an event filter that widens the drop-down as it opens;
 * ElementKindIcon supplies a picture for an element kind. All of them share IconSide, so the row
 * height, text indent and drop-down width stay in step.
 */
#include "app/commands/exchange/point_source_list.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "framework/widgets/control_helpers.h"

namespace {

constexpr int IconSide = 16;
const QColor SelectionFill(198, 211, 239);

// Paints rows itself instead of leaving them to the style, so background, selection and text
// colours are the fixed ones used here.
class TPointSourceDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, (option.state & QStyle::State_Selected) ? SelectionFill : QColor(Qt::white));
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // The icon is centred in the height: a row 20 high puts it 2 below the top. Text starts 22
    // from the left, also in rows without an icon, so the names line up.
    const QRect iconRect(r.left() + 2, r.top() + (r.height() - IconSide) / 2, IconSide, IconSide);
    if (!icon.isNull()) icon.paint(painter, iconRect);
    painter->setPen(Qt::black);
    painter->drawText(r.adjusted(IconSide + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // At least 18 high, which leaves the icon one pixel above and below.
    size.setHeight(std::max(size.height(), IconSide + 2));
    return size;
  }
};

// Widens the drop-down as it opens.
class TDropDownWidener : public QObject {
public:
  explicit TDropDownWidener(QComboBox& list) : QObject(&list), list_(list)
  {
    // The view sits in the combo box's popup, so window() is that popup and not the form.
    list.view()->window()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override
  {
    // The extra width equals the indent that paint keeps before the text. Returning false
    // afterwards lets the popup handle the event as usual.
    if (event->type() == QEvent::Show) FitComboDropDownWidth(&list_, IconSide + 6);
    return false;
  }

private:
  QComboBox& list_;
};

}  // namespace

QIcon ElementKindIcon(TElementType kind)
{
  QPixmap pixmap(IconSide, IconSide);
  // A new QPixmap has undefined content, so it must be filled before drawing.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 60, 160), 1.5));
  switch (kind) {
    case xrDigSnake: {
      QPainterPath curve;
      curve.moveTo(2, 13);
      curve.cubicTo(5, 1, 11, 15, 14, 3);
      p.drawPath(curve);
      break;
    }
    case xrDrawing: p.drawPolyline(QPolygonF({{2, 13}, {6, 4}, {10, 10}, {14, 3}})); break;
    case xrAllPoints:
      p.setBrush(QColor(30, 60, 160));
      for (const QPointF d : {QPointF(4, 4), QPointF(12, 5), QPointF(8, 9), QPointF(4, 13),
                              QPointF(12, 12)})
        p.drawEllipse(d, 1.6, 1.6);
      break;
    // Other kinds share a plain cross.
    default:
      p.drawLine(QPointF(3, 8), QPointF(13, 8));
      p.drawLine(QPointF(8, 3), QPointF(8, 13));
      break;
  }
  return QIcon(pixmap);
}

void MakePointSourceList(QComboBox& list)
{
  // The combo box does not take ownership of a delegate; the parent given here frees it.
  list.setItemDelegate(new TPointSourceDelegate(&list));
  list.setIconSize(QSize(IconSide, IconSide));
  // Owned by the list through its QObject parent, so no pointer is kept.
  new TDropDownWidener(list);
}
