#pragma once
// Histogram drawing, the arrow strip under it and level hints shared by the threshold
// and levels dialogs.

#include <QString>
#include <array>
#include <cstdint>

class QColor;
class QPainter;
class QPoint;
class QRect;
class QWidget;

// Red, green and blue counts per level 0..255.
using TLevelHistogram = std::array<std::array<int32_t, 3>, 256>;

// Paints the histogram over `box` on white, counts upwards from the bottom, scaled so the
// largest count (at least 1) fills the height; with logScale a count c is drawn as
// ln(c + 1). One channel: black bars of the red counts. Three: red, green ($008000) and
// blue polylines combined with the picture by AND so that crossings show. Other channel
// counts: the background only.
void DrawLevelHistogram(QPainter& canvas, const QRect& box, const TLevelHistogram& histogram,
                        int32_t channels, bool logScale);

// An arrow of the strip under a histogram: a triangle outlined in black and filled with
// `fill`, its tip at the top over `level` (0..255 across the strip) and its base `half`
// levels either side.
void DrawLevelArrow(QPainter& canvas, const QWidget* strip, int32_t level, int32_t half,
                    const QColor& fill);

// "level: %d\r\nR: %d\r\nG: %d\r\nB: %d|" filled with the level and the counts of `bin`.
QString LevelHintText(int32_t level, const TLevelHistogram& histogram, int32_t bin);
// Replaces the widget's hint by the text's short hint and shows it at the mouse when
// it differs.
void ShowLevelHint(QWidget* box, const QString& text, const QPoint& position);
