#pragma once
// The distance page's paint boxes: the 256-bin histogram coloured by the colour map, with
// the zero line and a hint per bin, and the colour bar.

#include <QStyledItemDelegate>
#include <QWidget>
#include <array>
#include <cstdint>

#include "image/processing/colour_maps.h"

// What the histogram shows; the window owns it.
struct THistogramData {
  std::array<int32_t, 256> bins{};
  std::array<int32_t, 4> counts{};  // below, between, above, without a distance
  double low = 0, high = 2;
  bool linearAxis = true;
  const TLutArray* lut = nullptr;
};

// The hint over bin b: its range in mm, its count and the cumulative count from below.
QString HistogramHint(const THistogramData& data, int bin);

class TDistanceHistogram : public QWidget {
  Q_OBJECT
public:
  TDistanceHistogram(const THistogramData& data, QWidget* owner);
  // The bin under a point of the widget.
  int BinAt(int x) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  const THistogramData& data_;
};

class TColourBar : public QWidget {
  Q_OBJECT
public:
  TColourBar(const TLutArray& lut, QWidget* owner);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TLutArray& lut_;
};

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

// A 256 x 1 picture of the map, left to right.
QImage ColourBarImage(const TLutArray& lut);
