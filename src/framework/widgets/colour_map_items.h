#pragma once

#include <QStyledItemDelegate>

// The items of the colour-map list: the map's bar (the item's UserRole picture) stretched
// over six tenths of the list's width, the name after it; the selected item on a pale blue.
class TColourMapItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TColourMapItemDelegate(QWidget* list, int itemHeight);
  // The bar's width for the list's width.
  int BarWidth() const;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  QWidget* list_;
  int itemHeight_;
};
