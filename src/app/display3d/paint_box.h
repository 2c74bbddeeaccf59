#pragma once
// The paint box of the 3D view (OpenGLPaintBox): shows the view's last presented frame
// and turns the mouse into navigation: a left drag orbits (pans while the rotation is
// locked), a right drag pans, a middle drag zooms; with the Area Select tool a left drag
// draws the outline; a double click selects the record under the mouse; hovering finds
// the ruler handle under the mouse.

#include <QPoint>
#include <QWidget>

class TView3D;

class TOpenGLPaintBox : public QWidget {
  Q_OBJECT
public:
  TOpenGLPaintBox(TView3D& view, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  TView3D& view_;
  QPoint last_;
  Qt::MouseButton dragButton_ = Qt::NoButton;
  bool outlining_ = false;
};
