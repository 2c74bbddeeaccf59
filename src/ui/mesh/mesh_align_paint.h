#pragma once
// The distance page's paint boxes: the 256-bin histogram coloured by the colour map, with
// the zero line and a hint per bin, and the colour bar.

#include <QWidget>
#include <array>
#include <cstdint>

#include "framework/widgets/colour_map_items.h"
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
