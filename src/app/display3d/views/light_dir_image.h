#pragma once
// The light-direction image of the 3D tool bar: a drag turns the key light (the fill
// light while Shift is held) one degree per pixel, a double click puts it back in front,
// and the scene shows the light's direction while the drag lasts. The image drives the
// view's own mouse handling with the light-direction handle (85) as the one under the
// mouse; its context menu is the window's light menu.

#include <QWidget>

class QMenu;
class TView3D;

class TLightDirImage : public QWidget {
  Q_OBJECT
public:
  // menu: shown on a right click; the window keeps it.
  TLightDirImage(TView3D& view, QMenu& menu, QWidget* parent);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void Press(QMouseEvent& event, bool doubleClick);
  // Ends the drag that the press of button began, at p.
  void EndDrag(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint p);

  TView3D& view_;
  QMenu& menu_;
  // The button of the press that began the drag; none while no drag runs.
  Qt::MouseButton dragButton_ = Qt::NoButton;
};
