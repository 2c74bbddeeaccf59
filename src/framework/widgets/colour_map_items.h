#pragma once

#include <QStyledItemDelegate>

class TBaseForm;

// The items of the colour-map list: the map's bar (the item's UserRole picture) stretched
// over six tenths of the list's width, the name after it; the selected item on a pale blue.
// Item height and margins are designed at 96 DPI and follow the resolution `form` is laid
// out for at the time they are drawn (unscaled without a form).
class TColourMapItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TColourMapItemDelegate(QWidget* list, const TBaseForm* form);
  // The bar's width for the list's width.
  int BarWidth() const;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  int Scaled(int designPixels) const;
  QWidget* list_;
  const TBaseForm* form_;
};
