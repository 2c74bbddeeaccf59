#pragma once
// The "Box Plot" page of the box-counting window: the counted points (red) and, for the
// size selected in the table, the occupied boxes of its best grid placement (blue wire
// boxes), both in that placement's rotated frame, drawn by the main rendering context
// into a picture. The mouse turns, rolls, moves and zooms the camera; the tool bar shows
// the axes and the orientation cube and offers the preset views.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "framework/vector_types.h"
#include "mesh/analysis/box_count_run.h"

class Bitmap;
class QMenu;
class QToolButton;
class TFracBoxOptFrm;
class TOpenGlCamera;

// The view's settings, kept for the program: the zoom (half the shorter side of the view
// in coordinate units, taken from the main 3D view at each showing of the window) and the
// two switches of the tool bar.
struct TBoxPlotSettings {
  float ViewZoom = 1000;
  bool ShowAxes = false;
  bool ShowOrientCube = false;
};
extern TBoxPlotSettings BoxPlotSettings;
inline constexpr float BoxPlotZoomMin = 1, BoxPlotZoomMax = 5000;

// What the view asks of the program.
struct TBoxPlotHost {
  // Draws into a w x h target of the main rendering context and reads it into picture;
  // false when it cannot.
  std::function<bool(int w, int h, const std::function<void()>& draw, Bitmap& picture)>
      renderPane;
  // Clears the target to the main view's 3D background and paints that background.
  std::function<void()> drawBackground;
};

// The occupied cells of box's grid for the points mapped by its rotation, as their centres
// (in the rotated frame), z outermost, then y, then x; a cell index outside the grid is
// taken as the nearest cell, as the counting takes it. Empty for a size not counted.
std::vector<vectord3> OccupiedBoxCentres(const TVd3Array& points, const TBoxCount& box);

class TBoxPlotView : public QWidget {
  Q_OBJECT
public:
  TBoxPlotView(const TFracBoxOptFrm& form, TBoxPlotHost host, QWidget* parent);
  ~TBoxPlotView() override;

  // Whether the program can draw the view at all.
  bool Available() const;
  // Renders the view at its size and repaints.
  void DrawBoxPlot();
  // The camera looking at the centre of the points' box, the origin.
  void CentreView();
  // A fresh camera from the preset view of tag (1 "Superior" .. 7 "XY - 2D").
  void PresetView3D(int tag);

  TOpenGlCamera& Camera() { return *camera_; }
  const QImage& Picture() const { return picture_; }
  // The box centres the last pass drew.
  const std::vector<vectord3>& DrawnBoxes() const { return drawnBoxes_; }

  QWidget* ToolBarMarginR;
  QToolButton* ToolButton3DToggleAxes;
  QToolButton* ToolButton3DToggleOrientCube;
  QMenu* PopupMenuPreset3DViews;
  QWidget* OpenGLPaintBox;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The pass into the bound target of w x h pixels.
  void RepaintOpenGL(int w, int h);
  void DrawOrientCube(int w, int h);
  void MouseMove(QMouseEvent* event);

  const TFracBoxOptFrm& form_;
  TBoxPlotHost host_;
  std::unique_ptr<TOpenGlCamera> camera_;
  QImage picture_;
  std::vector<vectord3> drawnBoxes_;
  bool mouseDown_ = false;
  QPoint mouse_;
};
