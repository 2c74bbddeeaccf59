#include "framework/widgets/kz_controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

TkzStickyButton::TkzStickyButton(QWidget* owner) : QPushButton(owner)
{
  FDDown = false;
}

void TkzStickyButton::SetDown(bool value)
{
  FDDown = value;
  setDown(value);
}

void TkzStickyButton::focusOutEvent(QFocusEvent* event)
{
  FJustKilledWhenDown = FDDown;
  QPushButton::focusOutEvent(event);
}

bool TkzStickyButton::hitButton(const QPoint& pos) const
{
  return !swallowing_ && QPushButton::hitButton(pos);
}

void TkzStickyButton::mouseReleaseEvent(QMouseEvent* event)
{
  swallowing_ = FJustKilledWhenDown;
  QPushButton::mouseReleaseEvent(event);
  swallowing_ = false;
  AfterClick();
}

void TkzStickyButton::keyReleaseEvent(QKeyEvent* event)
{
  if (FJustKilledWhenDown && !event->isAutoRepeat() && event->key() == Qt::Key_Space) {
    AfterClick();
    return;
  }
  QPushButton::keyReleaseEvent(event);
  AfterClick();
}

void TkzStickyButton::AfterClick()
{
  setDown(FDDown);
  FJustKilledWhenDown = false;
}

TkzPanelOpenGL::TkzPanelOpenGL(QWidget* owner) : QWidget(owner)
{
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
}

namespace {

class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
  explicit TOwnerDrawDelegate(TkzOwnerDrawListBox* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    const bool selected = option.state & QStyle::State_Selected;
    const bool current = option.state & QStyle::State_HasFocus;
    const TItemPaintActions actions = list_->ItemPaintActions;
    if (!(actions & ipaDrawEntire) && !(selected && (actions & ipaSelect)) &&
        !(current && (actions & ipaFocus)))
      return;
    painter->save();
    painter->setFont(list_->font());
    const QPalette& palette = list_->palette();
    const QColor back =
        selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
    painter->setBrush(back);
    painter->setPen(selected ? palette.color(QPalette::HighlightedText)
                             : palette.color(QPalette::Text));
    if (index.row() < 0 || !list_->OnDrawItem)
      painter->fillRect(option.rect, back);
    else
      list_->OnDrawItem(*painter, index.row(), option.rect, selected);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    return list_->OnMeasureItem ? QSize(base.width(), list_->OnMeasureItem(index.row())) : base;
  }

private:
  TkzOwnerDrawListBox* list_;
};

}  // namespace

TkzOwnerDrawListBox::TkzOwnerDrawListBox(QWidget* owner) : QListWidget(owner)
{
  setItemDelegate(new TOwnerDrawDelegate(this));
}

TkzTrackBar::TkzTrackBar(QWidget* owner) : QSlider(Qt::Horizontal, owner) {}

void TkzTrackBar::mousePressEvent(QMouseEvent* event)
{
  QSlider::mousePressEvent(event);
  Q_EMIT OnMouseDown(event->button(), event->position().toPoint());
}

void TkzTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
  QSlider::mouseReleaseEvent(event);
  Q_EMIT OnMouseUp(event->button(), event->position().toPoint());
}
