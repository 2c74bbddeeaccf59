/*
 * Shows a point set in 3D, with the boxes of the chosen box size that hold points. Tool buttons,
 * menu and mouse change the camera or the global BoxPlotSettings and then call DrawBoxPlot, which
 * has the host render RepaintOpenGL into a bitmap and keeps a copy in picture_. Paint events only
 * copy that picture to the screen, rendering anew when its size no longer fits. The form supplies
 * points, box counts and selected row, which are read afresh at each rendering.
 */
#include "ui/mesh/box_plot_view.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "framework/widgets/dpi_scale.h"
#include "math/geometry/matrix_ops.h"
#include "platform/bitmap.h"
#include "render/camera_presets.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/render_foundation.h"
#include "render/primitives/vertex_primitives.h"
#include "ui/mesh/frac_box_opt_frm.h"

// One set of switches and zoom for all views: a new view takes its button states from here, and a
// toggle writes back.
TBoxPlotSettings BoxPlotSettings;

namespace {

// The 12 edges of the cube about c with half side h, as pairs of line ends.
void AddWireCube(TV3Array& lines, const vectord3& c, double h)
{
  // Bits 0, 1 and 2 of i choose the positive side in x, y and z.
  const auto corner = [&](int i) {
    return vector3{float(c[0] + (i & 1 ? h : -h)), float(c[1] + (i & 2 ? h : -h)),
                   float(c[2] + (i & 4 ? h : -h))};
  };
  for (int i = 0; i < 8; ++i)
    for (int axis : {1, 2, 4})
      if (!(i & axis)) {
        // An edge is added only from the end whose axis bit is clear, so each appears once: corner
        // 5 (+x, -y, +z) adds just 5-7.
        lines.push_back(corner(i));
        lines.push_back(corner(i | axis));
      }
}

}  // namespace

// Marks the grid cell of each point, then lists the centres of the marked cells, so a box appears
// once however many points it holds. The centres are in the grid's rotated frame, not that of the
// points.
std::vector<vectord3> OccupiedBoxCentres(const TVd3Array& points, const TBoxCount& box)
{
  std::vector<vectord3> centres;
  const vectori3& n = box.gridLength;
  if (box.count < 1 || box.bsize <= 0 || n[0] < 1 || n[1] < 1 || n[2] < 1) return centres;
  const size_t cells = size_t(n[0]) * size_t(n[1]) * size_t(n[2]);
  std::vector<bool> occupied(cells, false);
  const double f = 1 / box.bsize;
  for (const vectord3& p : points) {
    const vectord3 q = Matrix3x3TransformVector3D(box.rotMatrix, p);
    size_t cell = 0, stride = 1;
    for (size_t a = 0; a < 3; ++a) {
      // The clamp puts points on the upper border, or just outside through rounding, into the edge
      // cell: with origin 0, box size 2 and 3 cells, 5 falls in cell 2 and so does 6.
      const int i = std::clamp(int(std::floor((q[a] - box.origin[a]) * f)), 0, n[a] - 1);
      cell += size_t(i) * stride;
      stride *= size_t(n[a]);
    }
    occupied[cell] = true;
  }
  // Must count in the order of the stride above, x fastest and z slowest.
  size_t cell = 0;
  for (int iz = 0; iz < n[2]; ++iz)
    for (int iy = 0; iy < n[1]; ++iy)
      for (int ix = 0; ix < n[0]; ++ix, ++cell)
        if (occupied[cell])
          centres.push_back({box.origin[0] + (ix + 0.5) * box.bsize,
                             box.origin[1] + (iy + 0.5) * box.bsize,
                             box.origin[2] + (iz + 0.5) * box.bsize});
  return centres;
}

TBoxPlotView::TBoxPlotView(const TFracBoxOptFrm& form, TBoxPlotHost host, QWidget* parent)
    : QWidget(parent), form_(form), host_(std::move(host)), camera_(std::make_unique<TOpenGlCamera>())
{
  setObjectName(QStringLiteral("OpenGLPanel3D"));
  OpenGLPaintBox = new QWidget(this);
  OpenGLPaintBox->setObjectName(QStringLiteral("OpenGLPaintBox"));
  // Qt need not erase the background first, since the stored picture covers the widget.
  OpenGLPaintBox->setAttribute(Qt::WA_OpaquePaintEvent);
  // The paint box is a plain QWidget; its painting and mouse handling all happen in eventFilter.
  OpenGLPaintBox->installEventFilter(this);

  ToolBarMarginR = new QWidget(this);
  ToolBarMarginR->setObjectName(QStringLiteral("ToolBarMarginR"));
  auto* tools = new QVBoxLayout(ToolBarMarginR);
  tools->setContentsMargins(0, 0, 0, 0);
  ToolButton3DToggleAxes = new QToolButton(ToolBarMarginR);
  ToolButton3DToggleAxes->setObjectName(QStringLiteral("ToolButton3DToggleAxes"));
  ToolButton3DToggleAxes->setText(QStringLiteral("Axes"));
  ToolButton3DToggleAxes->setToolTip(QStringLiteral("Axes"));
  ToolButton3DToggleAxes->setStatusTip(QStringLiteral("Show or hide the x, y, z axes."));
  ToolButton3DToggleAxes->setCheckable(true);
  // Set before the toggled signals are connected, so that building the view does not trigger a
  // rendering.
  ToolButton3DToggleAxes->setChecked(BoxPlotSettings.ShowAxes);
  ToolButton3DToggleOrientCube = new QToolButton(ToolBarMarginR);
  ToolButton3DToggleOrientCube->setObjectName(QStringLiteral("ToolButton3DToggleOrientCube"));
  ToolButton3DToggleOrientCube->setText(QStringLiteral("Cube"));
  ToolButton3DToggleOrientCube->setToolTip(QStringLiteral("Show or hide the orientation cube."));
  ToolButton3DToggleOrientCube->setCheckable(true);
  ToolButton3DToggleOrientCube->setChecked(BoxPlotSettings.ShowOrientCube);
  ToolButton3DToggleOrientCube->setPopupMode(QToolButton::MenuButtonPopup);
  PopupMenuPreset3DViews = new QMenu(ToolButton3DToggleOrientCube);
  PopupMenuPreset3DViews->setObjectName(QStringLiteral("PopupMenuPreset3DViews"));
  PopupMenuPreset3DViews->addSection(QStringLiteral("Preset Views"));
  QAction* centre = PopupMenuPreset3DViews->addAction(QStringLiteral("Centre"));
  centre->setObjectName(QStringLiteral("PopMenuCenterView"));
  connect(centre, &QAction::triggered, this, [this] { CentreView(); });
  for (int tag = 1; tag <= PresetViewCount; ++tag) {
    if (tag == PresetViewCount) PopupMenuPreset3DViews->addSeparator();
    QAction* a = PopupMenuPreset3DViews->addAction(QString::fromUtf8(PresetView(tag).caption));
    a->setObjectName(QStringLiteral("PopMenu3DPresetView%1").arg(tag));
    connect(a, &QAction::triggered, this, [this, tag] { PresetView3D(tag); });
  }
  ToolButton3DToggleOrientCube->setMenu(PopupMenuPreset3DViews);
  tools->addWidget(ToolButton3DToggleAxes);
  tools->addWidget(ToolButton3DToggleOrientCube);
  tools->addStretch();
  connect(ToolButton3DToggleAxes, &QToolButton::toggled, this, [this](bool down) {
    BoxPlotSettings.ShowAxes = down;
    DrawBoxPlot();
  });
  connect(ToolButton3DToggleOrientCube, &QToolButton::toggled, this, [this](bool down) {
    BoxPlotSettings.ShowOrientCube = down;
    DrawBoxPlot();
  });

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(OpenGLPaintBox, 1);
  layout->addWidget(ToolBarMarginR);
}

TBoxPlotView::~TBoxPlotView() = default;

// RepaintOpenGL calls drawBackground without testing it, so this must hold before a rendering
// starts.
bool TBoxPlotView::Available() const
{
  return OpenGLReady && host_.renderPane && host_.drawBackground;
}

void TBoxPlotView::CentreView()
{
  // Only the target moves; the zoom in BoxPlotSettings stays as it is.
  camera_->LookAt(0, 0, 0);
  DrawBoxPlot();
}

void TBoxPlotView::PresetView3D(int tag)
{
  if (tag < 1 || tag > PresetViewCount) return;
  SetPresetView(*camera_, tag, OpenGLPaintBox->width(), OpenGLPaintBox->height(),
                BoxPlotSettings.ViewZoom);
  DrawBoxPlot();
}

// Runs inside the host's renderPane, called from DrawBoxPlot with the pane's size in pixels.
void TBoxPlotView::RepaintOpenGL(int w, int h)
{
  ProjectionStack->LoadIdentity();
  const double z = BoxPlotSettings.ViewZoom, a = double(w) / std::max(1, h);
  const double far = 2 * DefaultCameraDistance;
  // The shorter side spans -z..z and the longer one is widened to keep proportions: z = 100 at 400
  // x 200 shows x -200..200 and y -100..100.
  if (a > 1)
    ProjectionStack->Ortho(-z * a, z * a, -z, z, 0, far);
  else
    ProjectionStack->Ortho(-z, z, -z / a, z / a, 0, far);
  camera_->UpdateMatrix();
  // A named object, so that it lasts until the end of the function and covers all drawing below.
  const TCameraLightScope lights(camera_->cameraPos);
  glClearDepth(1.0);
  host_.drawBackground();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  if (BoxPlotSettings.ShowAxes) camera_->DrawTarget();

  // Cleared first, so the list stays empty when there are no points or no usable size is selected.
  drawnBoxes_.clear();
  const TVd3Array& points = form_.points;
  if (!points.empty()) {
    // Grid row 1 is BoxCounts[0]; row 0 gives -1 and thus no boxes.
    const int index = form_.SelectedRows().first - 1;
    const TBoxCount* box = index >= 0 && index < int(form_.BoxCounts.size()) &&
                                   form_.BoxCounts[size_t(index)].count >= 1
                               ? &form_.BoxCounts[size_t(index)]
                               : nullptr;
    // With a size chosen, everything is shown in its grid's rotated frame.
    TV3Array drawn;
    drawn.reserve(points.size());
    for (const vectord3& p : points)
      drawn.push_back(box ? Matrix3x3TransformVector3DToS(box->rotMatrix, p)
                          : vector3{float(p[0]), float(p[1]), float(p[2])});
    if (box) {
      drawnBoxes_ = OccupiedBoxCentres(points, *box);
      TV3Array lines;
      // 12 edges with 2 ends each.
      lines.reserve(drawnBoxes_.size() * 24);
      for (const vectord3& c : drawnBoxes_) AddWireCube(lines, c, box->bsize / 2);
      SetCurrentColor4f(0.2f, 0.2f, 1.0f, 1.0f);
      GLDrawVertices(GL_LINES, lines);
    }
    SetCurrentColor4f(1, 0, 0, 1);
    // 2 pixels at 96 dpi, 4 at 192. The size is OpenGL state that outlasts this call, hence the
    // reset to 1 after drawing.
    glPointSize(2.0f * float(ScreenPixelsPerInch()) / 96.0f);
    GLDrawVertices(GL_POINTS, drawn);
    glPointSize(1.0f);
  }
  if (BoxPlotSettings.ShowOrientCube) DrawOrientationIndicator(camera_->cameraPos, w, h, -1);
}

void TBoxPlotView::DrawBoxPlot()
{
  const int w = std::max(1, OpenGLPaintBox->width()), h = std::max(1, OpenGLPaintBox->height());
  Bitmap picture;
  bool drawn = false;
  if (Available()) {
    try {
      // The size must match exactly, because the QImage below reads w * 4 bytes per row for h rows
      // from the bitmap.
      drawn = host_.renderPane(w, h, [&] { RepaintOpenGL(w, h); }, picture) &&
              picture.Width() == w && picture.Height() == h;
    } catch (const std::exception&) {
      drawn = false;
    }
  }
  if (drawn) {
    // The QImage merely wraps the bitmap's memory, which ends with this function, so the copy is
    // needed.
    picture_ = QImage(reinterpret_cast<const uchar*>(picture.Bits()), w, h, w * 4,
                      QImage::Format_ARGB32)
                   .copy();
  } else {
    // A failed rendering leaves a white picture of the same size, so that paint events do not
    // retry it each time.
    picture_ = QImage(w, h, QImage::Format_ARGB32);
    picture_.fill(Qt::white);
  }
  OpenGLPaintBox->update();
}

bool TBoxPlotView::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != OpenGLPaintBox) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint: {
      // Catches the first paint and resizes while hidden. The update() this causes leads to one
      // more paint, which finds the sizes equal.
      if (picture_.size() != OpenGLPaintBox->size()) DrawBoxPlot();
      QPainter painter(OpenGLPaintBox);
      painter.drawImage(0, 0, picture_);
      return true;
    }
    case QEvent::Resize:
      if (isVisible()) DrawBoxPlot();
      return false;
    case QEvent::MouseButtonPress:
      mouseDown_ = true;
      mouse_ = static_cast<QMouseEvent*>(event)->position().toPoint();
      return true;
    case QEvent::MouseButtonRelease:
      // Releasing any button ends the drag, even with another still held; moves are then ignored
      // until the next press.
      mouseDown_ = false;
      DrawBoxPlot();
      return true;
    case QEvent::MouseMove:
      MouseMove(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::Wheel:
      // The window zooms the view, as it does for a wheel turned anywhere over it.
      QApplication::sendEvent(window(), event);
      return true;
    default:
      return false;
  }
}

void TBoxPlotView::MouseMove(QMouseEvent* event)
{
  // The wheel then reaches the window.
  form_.PgCtrl->setFocus();
  const QPoint at = event->position().toPoint();
  if (!mouseDown_ || at == mouse_) return;
  const int dx = at.x() - mouse_.x(), dy = at.y() - mouse_.y();
  const int m = std::max(1, std::min(OpenGLPaintBox->width(), OpenGLPaintBox->height()));
  const Qt::MouseButtons b = event->buttons();
  const Qt::KeyboardModifiers k = event->modifiers();
  const TViewDrag drag =
      ViewDragOf(b == Qt::LeftButton, b == Qt::MiddleButton, (k & Qt::AltModifier) != 0,
                 k == Qt::ShiftModifier, k == Qt::ControlModifier, k == Qt::NoModifier);
  DragViewCamera(*camera_, drag, dx, dy, m, BoxPlotSettings.ViewZoom, BoxPlotZoomMin, BoxPlotZoomMax);
  // The next move is measured from here, not from where the button went down.
  mouse_ = at;
  DrawBoxPlot();
}
