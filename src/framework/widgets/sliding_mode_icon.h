#pragma once

#include <cstdint>

class QIcon;
class QPainter;
class QRect;

// The picture of a semilandmark's sliding type (0 fixed, 1 on a curve, 2 on a surface,
// 3 free, 4 ignored), in place of the main image list's icons: a dot in red, yellow, green,
// light blue or grey, three sixteenths of its square in from every side. Types outside 0..4
// read as ignored.
void PaintSlidingModeIcon(QPainter& painter, const QRect& square, int32_t mode);
// The picture on a transparent 16 x 16 icon.
QIcon SlidingModeIcon(int32_t mode);
