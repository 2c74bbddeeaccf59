/*
 * Paints the viewer's ready-made bitmap, and has the viewer redraw it first when its size differs
 * from the widget's.
 */
#include "stats/widgets/viewer/pca_display.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>

#include "stats/widgets/viewer/pca_view_form.h"

TPCADisplay::TPCADisplay(TPCAViewForm& viewer, QWidget* parent) : QWidget(parent), viewer_(viewer)
{
  // Qt then skips clearing the background, so paintEvent must cover the whole area, hence the
  // white fill.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPCADisplay::paintEvent(QPaintEvent*)
{
  if (viewer_.pcaBitmap2D.size() != size()) viewer_.Draw2DDisplay();
  QPainter painter(this);
  if (viewer_.pcaBitmap2D.isNull())
    painter.fillRect(rect(), Qt::white);
  else
    painter.drawImage(0, 0, viewer_.pcaBitmap2D);
}

void TPCADisplay::mousePressEvent(QMouseEvent* event)
{
  if (event->button() == Qt::RightButton) viewer_.ActionShapeOptions->trigger();
}
