#pragma once
// The paint box of the 3D view (OpenGLPaintBox): shows the view's last presented frame
// and hands its mouse events to the view's mouse tools.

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
};
