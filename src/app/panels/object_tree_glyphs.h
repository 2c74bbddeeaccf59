#pragma once

#include <cstdint>

class QPainter;
class QPoint;

// The object tree's image list, drawn: image `image` (TreeImage, 0..35) of a 32 x 32 cell
// whose top-left corner is `at`, in design pixels of the painter. Each image draws its
// glyph where it belongs in the cell, so that images drawn at nearby places of a row combine
// (the lock-group lines, the link clips, the overlays over the main icon). Indexes 6, 34 and
// 35 and those outside draw nothing.
void PaintTreeImage(QPainter& painter, int32_t image, const QPoint& at);
