#pragma once
// The window "Shape": the shape of the specimen or group average last found under the
// mouse in the scatter plot, rebuilt from the active model's scores with the template
// drawings of the chosen view, and two lines that name it. It is a 3D view seen through
// the camera and zoom of the viewer's 3D shape view: turning or zooming in either turns
// or zooms the other. Closing it unchecks the viewer's "Shape Window".

#include <QImage>
#include <QPoint>
#include <string>

#include "framework/widgets/base_form.h"

class QLabel;
class TPCAViewForm;

class TPCAShapeWin : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int32_t HelpContext = 206;
  // Make it with CreateForm, so that it is scaled to the screen once.
  explicit TPCAShapeWin(TPCAViewForm& viewer);

  // Shows thePicked (data-table row thePicked - 1 when > 0, the average of group
  // -thePicked - 1 when < 0, nothing for 0) with its two texts; nothing while hidden or
  // without OpenGL, the labels included.
  void DrawPlotHint(int32_t thePicked, const std::string& t1, const std::string& t2);
  // The last picture drawn in PlotHintPaintBox.
  const QImage& Picture() const { return picture_; }

  int32_t hintPick = 0;
  std::string hintText1, hintText2;
  QWidget* PanelTop;
  QLabel *PlotHintLbl1, *PlotHintLbl2;
  QWidget* PlotHintPaintBox;

protected:
  void showEvent(QShowEvent* event) override;
  // Closing, by its title bar or Escape, unchecks "Shape Window".
  void done(int result) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Renders the picture for hintPick at the paint box's size.
  void Render();
  void MouseMove(const QMouseEvent& event);
  TPCAViewForm& viewer_;
  QImage picture_;
  bool hintDragging = false;
  QPoint hintMouse;
  // True until the window was shown once with OpenGL available.
  bool hintSetupPending = true;
  bool placed_ = false;
};
