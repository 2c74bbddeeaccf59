#pragma once
// The window "Shape": the shape of the specimen or group average last found under the
// mouse in the scatter plot, drawn with the viewer's 2D shape drawing, and two lines that
// name it. The wheel zooms it together with the viewer's 2D view. Closing it unchecks the
// viewer's "Shape Window".

#include <QWidget>
#include <string>

class QLabel;
class TPCAViewForm;

class TPCAShapeWin : public QWidget {
  Q_OBJECT
public:
  explicit TPCAShapeWin(TPCAViewForm& viewer);

  // Shows thePicked (data-table row thePicked - 1 when > 0, the average of group
  // -thePicked - 1 when < 0, nothing for 0) with its two texts; nothing while hidden.
  void DrawPlotHint(int32_t thePicked, const std::string& t1, const std::string& t2);

  int32_t hintPick = 0;
  std::string hintText1, hintText2;
  QWidget* PanelTop;
  QLabel *PlotHintLbl1, *PlotHintLbl2;
  QWidget* PlotHintPaintBox;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Paint();
  TPCAViewForm& viewer_;
};
