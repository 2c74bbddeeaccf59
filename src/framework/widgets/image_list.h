#pragma once

#include <QImage>
#include <QObject>
#include <QVector>

class QLabel;
class QToolBar;
class QWidget;

// A list of equally sized icons, owned by a window. A list whose objectName ends with
// "_000" is drawn at 100 % and may have pictures (QLabel with a pixmap) named after it
// with "_" and a percentage ("ToolImages_150") that hold the same icons drawn larger,
// in a grid of cells read row by row.
class TImageList : public QObject {
  Q_OBJECT
public:
  explicit TImageList(QObject* owner, int width = 16, int height = 16);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Empties the list and sets the size of its images.
  void SetSize(int width, int height);
  // 32 (with alpha) or 24 bits per pixel.
  int ColorDepth() const { return colorDepth_; }
  void SetColorDepth(int bits) { colorDepth_ = bits; }

  int Count() const { return static_cast<int>(images_.size()); }
  const QImage& Image(int index) const { return images_[index]; }
  void Add(const QImage& image) { images_.append(image); }
  void Clear() { images_.clear(); }

private:
  int width_;
  int height_;
  int colorDepth_ = 32;
  QVector<QImage> images_;
};

// Stretches every image of the list to MulDiv(width, m, d) × MulDiv(height, m, d).
// 32-bit lists keep their alpha (the new pixels start transparent black).
void ScaleImageList(TImageList* list, int m, int d);

// Refills the list from the cells of `picture` (columns := width div cellWidth, rows
// := height div cellHeight, row by row), each cell stretched to newWidth × newHeight.
// 32-bit lists blend each cell onto transparent white; others copy it opaque.
void LoadImageListFromImage(TImageList* list, const QImage& picture, int newWidth, int newHeight,
                            int cellWidth, int cellHeight);

// Makes a tool bar draw its buttons from `list` (its icon size follows the list).
void SetToolBarImages(QToolBar* toolBar, TImageList* list);
TImageList* ToolBarImages(const QToolBar* toolBar);

// Depth first (children before the control itself): every tool bar drawing from `list`
// takes the list's current icon size.
void RefreshToolBarsForImages(QWidget* control, TImageList* list);
