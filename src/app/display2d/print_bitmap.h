#pragma once
// Puts a rendered picture on paper: the whole bitmap stretched over a rectangle of the
// target in its logical units. The 2D display, the 3D display and the extended report's
// tracing section print their pictures through it.

#include <QRectF>

class Bitmap;
class QPainter;

// The bitmap is read as it is, whatever its width: rows are taken at the bitmap's own
// stride, so an odd width prints undistorted. An empty bitmap or target prints nothing.
void PrintBitmapAsDIB(QPainter& dc, const QRectF& target, const Bitmap& bitmap);
