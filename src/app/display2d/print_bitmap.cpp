/*
 * Wraps the bitmap's own pixel memory in a QImage, four bytes a pixel with alpha ignored, and lets
 * the painter scale it onto the target.
 */
#include "app/display2d/print_bitmap.h"

#include <QImage>
#include <QPainter>

#include "platform/bitmap.h"

void PrintBitmapAsDIB(QPainter& dc, const QRectF& target, const Bitmap& bitmap)
{
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0 || target.isEmpty()) return;
  const QImage picture(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(),
                       bitmap.Height(), qsizetype(bitmap.Width()) * 4, QImage::Format_RGB32);
  dc.drawImage(target, picture);
}
