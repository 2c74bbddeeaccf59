/*
 * Resizes and refills lists of equally sized icons and keeps tool bars in step with them. Scaling
 * and loading both set the new size, which empties the list, and then add cells stretched to it. A
 * tool bar remembers its list in a dynamic property; after a list changes size,
 * RefreshToolBarsForImages finds the bars that use it and updates their icon size.
 */
#include "framework/widgets/image_list.h"

#include <QPainter>
#include <QToolBar>

#include "framework/widgets/dpi_scale.h"

namespace {

const char* const ImagesProperty = "morvaneImageList";

QImage StretchedCell(const QImage& source, const QRect& cell, int width, int height, bool alpha,
                     const QColor& background)
{
  QImage target(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
  // The cell is blended over this fill, so transparent source pixels turn white in a list without
  // alpha.
  target.fill(background);
  QPainter painter(&target);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(0, 0, width, height), source, cell);
  return target;
}

}  // namespace

TImageList::TImageList(QObject* owner, int width, int height)
    : QObject(owner), width_(width), height_(height)
{}

void TImageList::SetSize(int width, int height)
{
  images_.clear();
  width_ = width;
  height_ = height;
}

void ScaleImageList(TImageList* list, int m, int d)
{
  QVector<QImage> old;
  // The images are copied out first because SetSize below empties the list. With m 144 and d 96,
  // 16-pixel icons become 24 pixels wide.
  for (int i = 0; i < list->Count(); ++i) old.append(list->Image(i));
  const bool alpha = list->ColorDepth() == 32;
  list->SetSize(MulDivRound(list->Width(), m, d), MulDivRound(list->Height(), m, d));
  for (const QImage& image : old)
    list->Add(StretchedCell(image, image.rect(), list->Width(), list->Height(), alpha,
                            alpha ? QColor(0, 0, 0, 0) : QColor(Qt::white)));
}

void LoadImageListFromImage(TImageList* list, const QImage& picture, int newWidth, int newHeight,
                            int cellWidth, int cellHeight)
{
  // Guards the divisions below; the list keeps its old images in this case.
  if (cellWidth <= 0 || cellHeight <= 0) return;
  // Whole cells only: a picture 100 wide with cells of 24 gives 4 columns, and the last 4 pixels
  // are ignored.
  const int columns = picture.width() / cellWidth;
  const int rows = picture.height() / cellHeight;
  const bool alpha = list->ColorDepth() == 32;
  list->SetSize(newWidth, newHeight);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      list->Add(StretchedCell(
          picture, QRect(column * cellWidth, row * cellHeight, cellWidth, cellHeight), newWidth,
          newHeight, alpha, alpha ? QColor(255, 255, 255, 0) : QColor(Qt::white)));
}

void SetToolBarImages(QToolBar* toolBar, TImageList* list)
{
  toolBar->setProperty(ImagesProperty, QVariant::fromValue<QObject*>(list));
  // A null list clears the link but leaves the icon size as it was.
  if (list) toolBar->setIconSize(QSize(list->Width(), list->Height()));
}

TImageList* ToolBarImages(const QToolBar* toolBar)
{
  // Null when no list was ever set.
  return qobject_cast<TImageList*>(toolBar->property(ImagesProperty).value<QObject*>());
}

void RefreshToolBarsForImages(QWidget* control, TImageList* list)
{
  for (QObject* child : control->children())
    if (auto* widget = qobject_cast<QWidget*>(child)) RefreshToolBarsForImages(widget, list);
  auto* toolBar = qobject_cast<QToolBar*>(control);
  // Bars are matched by list identity, so those drawing from another list keep their size.
  if (toolBar && ToolBarImages(toolBar) == list)
    toolBar->setIconSize(QSize(list->Width(), list->Height()));
}
