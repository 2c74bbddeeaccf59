#pragma once
// The 3D zoom field over the 3D view (Panel3DNavigate): the label Zoom3DPanel shows the
// zoom factor 1000 / Zoom3D; a click opens the edit Zoom3DEd over it. A typed number v
// zooms the view to 1000 / v (0 counts as the smallest factor, 0.2) as it is typed; text
// that is no number turns the edit red and does nothing; Enter or leaving closes it.

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

class TZoom3DField : public QWidget {
  Q_OBJECT
public:
  // zoom: the view's ZoomIn3DMode followed by a redraw.
  TZoom3DField(std::function<void(double)> zoom, QWidget* parent);
  // Shows the factor of the current Zoom3D.
  void ShowZoom();

  QLabel* Zoom3DPanel;
  QLineEdit* Zoom3DEd;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The panel and edit as wide as "88888.888" plus 8 design pixels at the screen's scale.
  void resizeEvent(QResizeEvent* event) override;

private:
  void Zoom3DEdChange();
  void CloseEdit();
  std::function<void(double)> zoom_;
};
