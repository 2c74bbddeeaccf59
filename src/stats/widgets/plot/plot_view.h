#pragma once
// The scatter plot's paint box (PlotPaintBox): renders the plot of the viewer's active
// shape model through the main rendering context into a picture and shows it with the
// axis labels over it; turns, rolls, moves and zooms the view with the mouse; picks the
// specimen or group average under the mouse and shows its hint; exports what it shows as
// EPS.

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stats/plot/plot_scene.h"
#include "stats/widgets/plot/plot_gl_scene.h"

class Bitmap;
class QFontMetrics;
class QPainter;
class TOpenGlCamera;

// What the plot reads of the viewer at every pass.
struct TPlotData {
  TPlotSource source;
  const std::array<std::array<TRegressionCoefs, 3>, kGroupCount>* regressions = nullptr;
  std::vector<std::vector<float>> keyframes;
  std::vector<float> framePosition;
  std::array<std::string, 3> titles;  // the chosen items of PlotXCB, PlotYCB, PlotZCB
};

struct TPlotViewHost {
  // Fills the viewer's data; false when no shape model with components is active.
  std::function<bool(TPlotData&)> gather;
  // Draws draw() into a w x h target of the main rendering context (linear colours and no
  // multisampling when picking) and reads it into picture; false when it cannot.
  std::function<bool(int w, int h, bool picking, const std::function<void()>& draw,
                     Bitmap& picture)>
      renderPane;
  // The object under the mouse changed to pick (row + 1, or -(g + 1) for the average of
  // group g), with its two hint lines. May be empty.
  std::function<void(int32_t pick, const std::string&, const std::string&)> showHint;
  // Opens the plot's pop-up menu at a screen position. May be empty.
  std::function<void(const QPoint& global)> popupMenu;
  // The viewer's plotDirty (the plot must be prepared again) and plotZoom (half the shorter
  // side of the view, plot units), and its zoom by a factor 1 + r.
  bool* plotDirty = nullptr;
  // The viewer's plotAnaglyph: red/cyan pictures for 3D glasses. May be null.
  const bool* plotAnaglyph = nullptr;
  const float* plotZoom = nullptr;
  std::function<void(double r)> zoomPlotBy;
};

class VDrawCanvas;

class TPlotView : public QWidget {
  Q_OBJECT
public:
  explicit TPlotView(TPlotViewHost host, QWidget* parent = nullptr);
  ~TPlotView() override;

  // Renders the plot now from the viewer's data and repaints.
  void DrawPlotDisplay();
  // Renders the plot after a turn, move or zoom of the view: the data is not read again.
  void DrawPlotView();
  // The plot with its labels at w x h pixels, without showing it; false when it cannot be
  // drawn.
  bool RenderPicture(int w, int h, QImage& picture);
  // The pick identifier under pixel (x, y): 0 nothing, row + 1, rows + 2 + g.
  int32_t SelectPlotDisplay(int x, int y);
  // Writes the plot as the view shows it; false, nothing written, when there is no plot.
  // Raises when the file cannot be written.
  bool SaveEPS(const std::string& fileName);
  // Records the plot as the view shows it for a 3D PDF; false when there is no plot.
  bool RecordPlot(VDrawCanvas& canvas);

  TOpenGlCamera& Camera() { return *camera_; }
  int32_t plotHoverPick = 0;
  // The layout of the last pass; null when the plot could not be drawn.
  const TPlotLayout* Layout() const { return valid_ ? &layout_ : nullptr; }
  // The last picture (without labels) and the pixel of a plot point in it.
  const QImage& Picture() const { return picture_; }
  QPointF PixelOf(const vector3& p) const;
  // The model-view matrix of the last pass.
  const TMatrix4d& ModelView() const { return modelView_; }
  // The hint text shown for the object under the mouse (the widget's tooltip).
  QString HintText() const { return toolTip(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // rebuild: read the viewer's data and build the plot again; otherwise only the parts
  // that follow the camera.
  void Render(bool rebuild);
  void Render(bool rebuild, int width, int height);
  void DrawLabels(QPainter& painter) const;
  // The plot twice, red and cyan, from either side of the camera (viewSize: the shorter
  // side of the view in pixels).
  void DrawAnaglyph(int32_t viewSize, float pixel);
  TPlotSceneInput SceneInput(const QFontMetrics& metrics, float pixel) const;
  void Hover(const QPoint& at);
  float PixelSize() const;
  float PixelSize(int w, int h) const;
  double Zoom() const { return *host_.plotZoom; }

  TPlotViewHost host_;
  std::unique_ptr<TOpenGlCamera> camera_;
  TPlotLayout layout_;
  bool valid_ = false;
  bool rendered_ = false;
  bool built_ = false;  // gl_ holds the plot of data_
  TPlotData data_;
  TPlotGLScene gl_;
  TMatrix4d modelView_{};
  TMatrix4d projection_{};
  QImage picture_;
  bool dragging_ = false;
  QPoint mouse_;
};
