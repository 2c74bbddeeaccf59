/*
 * Paints an off-screen picture and passes mouse events to the callbacks that are set; a picture of
 * the wrong size is first redrawn through painted.
 */
#include "ui/volume/histogram_pane.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

THistogramPane::THistogramPane(QWidget* parent) : QWidget(parent)
{
  setMouseTracking(true);
  setMinimumHeight(1);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void THistogramPane::paintEvent(QPaintEvent*)
{
  // A picture of another size (a resize, the first show) is drawn again first.
  if ((picture.Width() != width() || picture.Height() != height()) && !drawing_ && painted) {
    // Keeps a paint event that arrives while painted runs from calling painted again.
    drawing_ = true;
    painted();
    drawing_ = false;
  }
  QPainter painter(this);
  // Qt clears nothing behind an opaque pane, so a picture that still does not fit is replaced by
  // black.
  if (picture.Width() != width() || picture.Height() != height()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // QImage uses the picture's pixels without copying them.
  const QImage image(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(),
                     picture.Height(), QImage::Format_ARGB32);
  painter.drawImage(0, 0, image);
}

void THistogramPane::mouseMoveEvent(QMouseEvent* event)
{
  if (mouseMoved) mouseMoved(event);
}

void THistogramPane::mousePressEvent(QMouseEvent* event)
{
  if (mousePressed) mousePressed(event);
}

void THistogramPane::mouseReleaseEvent(QMouseEvent* event)
{
  if (mouseReleased) mouseReleased(event);
}
