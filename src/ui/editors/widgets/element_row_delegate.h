#pragma once

#include <QStyledItemDelegate>
#include <functional>

// Rows of the editors' owner-drawn element lists: white, a selected row filled and framed
// in light blue (198, 211, 239), a 16-pixel picture and the element's name after it, both
// centred vertically. Places are design pixels (96 dpi), scaled to the list's screen. A row
// whose text names no element (see TShown) is left empty.
class TElementRowDelegate : public QStyledItemDelegate {
public:
  // Paints the row's picture into its square.
  using TPicture = std::function<void(QPainter&, const QRect&, const QModelIndex&)>;
  // Whether the row names an element; without one every row does.
  using TShown = std::function<bool(const QModelIndex&)>;
  struct TPlaces {
    int pictureLeft;  // left edge of the picture
    int textLeft;  // left edge of the name
    int extraHeight;  // added to the larger of the font's and the picture's height
  };
  TElementRowDelegate(QObject* parent, TPicture picture, TPlaces places, TShown shown = {});

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  TPicture picture_;
  TPlaces places_;
  TShown shown_;
};
