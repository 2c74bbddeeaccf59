/*
 * Renders the scatter plot off screen into picture_ and paints that picture with the axis labels
 * drawn over it. Render is the centre: a full pass gathers data, prepares the layout and builds
 * the scene, while a camera pass renews just the ticks and the drawing. It also stores the
 * matrices that labels, picking and EPS output use later, so those follow the last picture. Mouse
 * handlers change the camera or zoom and then ask for a camera pass.
 */
#include "stats/widgets/plot/plot_view.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <stdexcept>

#include "platform/bitmap.h"
#include "render/camera_presets.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "stats/plot/plot_eps.h"
#include "stats/widgets/plot/plot_recording.h"

TPlotView::TPlotView(TPlotViewHost host, QWidget* parent)
    : QWidget(parent), host_(std::move(host)), camera_(std::make_unique<TOpenGlCamera>())
{
  // These three are used later without a null test, so they are required here. The other callbacks
  // are tested where they are called.
  if (!host_.plotDirty || !host_.plotZoom || !host_.zoomPlotBy)
    throw std::invalid_argument("TPlotView: the viewer's plotDirty, plotZoom and zoom are needed");
  setObjectName("PlotPaintBox");
  setMouseTracking(true);
  // Qt then does not erase the background before painting; paintEvent covers the widget with the
  // picture instead.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Defined here because the header only declares TOpenGlCamera, and unique_ptr needs the complete
// type to delete it.
TPlotView::~TPlotView() = default;

float TPlotView::PixelSize() const
{
  return PixelSize(width(), height());
}

// Gives plot units per pixel along the shorter side. With a zoom of 0.5 and 400 x 300 pixels it is
// 2 * 0.5 / 300, about 0.0033. The inner max avoids division by zero for an empty widget.
float TPlotView::PixelSize(int w, int h) const
{
  return static_cast<float>(2 * Zoom() / std::max(1, std::min(w, h)));
}

// The result points into data_ and layout_ and its callback refers to metrics, so it must be used
// while these still exist and are unchanged.
TPlotSceneInput TPlotView::SceneInput(const QFontMetrics& metrics, float pixel) const
{
  TPlotSceneInput in;
  in.source = &data_.source;
  in.layout = &layout_;
  in.settings = &PlotSettings();
  in.regressions = data_.regressions;
  in.keyframes = data_.keyframes;
  in.framePosition = data_.framePosition;
  in.titles = data_.titles;
  in.eye = camera_->cameraPos.eye;
  in.halfTextSize = [&metrics, pixel](const std::string& text) {
    const QRect r = metrics.boundingRect(QString::fromStdString(text));
    return static_cast<float>(std::max(r.width(), r.height())) * pixel / 2;
  };
  return in;
}

void TPlotView::Render(bool rebuild)
{
  Render(rebuild, width(), height());
}

// Works in stages, and a failure at any stage returns with a white picture and rendered_ false.
// built_ tells whether the scene is complete, rendered_ whether picture_ shows it; the two differ
// when the scene was built but drawing failed.
void TPlotView::Render(bool rebuild, int width, int height)
{
  const int w = std::max(1, width), h = std::max(1, height);
  const float pixel = PixelSize(w, h);
  rendered_ = false;
  picture_ = QImage(w, h, QImage::Format_ARGB32);
  picture_.fill(Qt::white);
  const QFontMetrics metrics(font());
  // A camera pass also builds the plot when none is held, so a view change after a failed pass
  // tries again.
  if (rebuild || !built_) {
    built_ = false;
    // The old data and scene are dropped before gathering, so a failed gather leaves no earlier
    // plot behind.
    data_ = {};
    gl_.SetScene({});
    gl_.SetTicks({});
    if (!host_.gather || !host_.gather(data_)) return;
    // The layout is prepared again only when marked dirty, and otherwise valid_ and layout_ carry
    // over. The flag is cleared only on success, so a failed preparation is repeated at the next
    // full pass.
    if (*host_.plotDirty) {
      valid_ = PreparePlot(data_.source, PlotSettings(), layout_);
      *host_.plotDirty = !valid_;
    }
    if (!valid_ || !host_.renderPane) return;
    gl_.SetScene(BuildPlotScene(SceneInput(metrics, pixel), TPlotScenePart::WithoutTicks));
    built_ = true;
  }
  // Ticks depend on the camera's eye and on the pixel size, so they are renewed at camera passes
  // too.
  gl_.SetTicks(BuildPlotScene(SceneInput(metrics, pixel), TPlotScenePart::Ticks));
  projection_ = PlotProjection(Zoom(), w, h);
  const TGLCameraPos& pos = camera_->cameraPos;
  Bitmap picture;
  const bool drawn = host_.renderPane(w, h, false, [&] {
    ProjectionStack->LoadMatrix(projection_);
    camera_->UpdateMatrix();
    // Kept for PixelOf, SelectPlotDisplay and SaveEPS, which must see the same view as this
    // picture.
    modelView_ = ModelViewStack->GetMatrix();
    // Solid markers are lit from the camera's side.
    const TCameraLightScope lights(pos);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (host_.plotAnaglyph && *host_.plotAnaglyph)
      DrawAnaglyph(std::min(w, h), pixel);
    else
      gl_.Draw(pos.side, pos.up, pixel, false);
  }, picture);
  // The size must match before the pixels are wrapped below, because w * 4 bytes are read for each
  // of h rows.
  if (!drawn || picture.Width() != w || picture.Height() != h) return;
  // This QImage constructor only refers to the bitmap's memory, which ends with this function;
  // copy() gives picture_ its own pixels.
  picture_ = QImage(reinterpret_cast<const uchar*>(picture.Bits()), w, h, w * 4,
                    QImage::Format_ARGB32)
                 .copy();
  rendered_ = true;
}

void TPlotView::DrawAnaglyph(int32_t viewSize, float pixel)
{
  // The left eye's view in red, the right eye's in green and blue, each turned 4 pixels'
  // worth of orbit off the camera; the camera is left exactly as it was.
  const TGLCameraPos start = camera_->cameraPos;
  // Each eye starts from the saved camera. Without that, the second turn of 4 would merely undo
  // the first turn of -4.
  const auto eye = [&](float dx) {
    camera_->cameraPos = start;
    camera_->Orbit(dx, 0, viewSize);
    gl_.Draw(camera_->cameraPos.side, camera_->cameraPos.up, pixel, false);
  };
  glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE);
  eye(-4);
  // Only depth is cleared, so that the left eye's surfaces do not hide the right eye's while the
  // red channel already drawn remains.
  glClear(GL_DEPTH_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
  eye(4);
  // The mask is restored because it would also limit later clears and draws in the same context.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  camera_->cameraPos = start;
  camera_->UpdateMatrix();
}

// OpenGL counts y from the bottom and the widget from the top, so y is flipped: in a picture 300
// pixels high, 50 becomes 250.
QPointF TPlotView::PixelOf(const vector3& p) const
{
  double x = 0, y = 0, z = 0;
  GLProject(p[0], p[1], p[2], modelView_, projection_, {0, 0, picture_.width(), picture_.height()},
            x, y, z);
  return {x, picture_.height() - y};
}

void TPlotView::DrawPlotDisplay()
{
  Render(true);
  update();
}

void TPlotView::DrawPlotView()
{
  Render(false);
  update();
}

// Uses the same members as the view itself, at another size, and then renders again at the
// widget's size so that picture_ and the matrices fit the screen. The result is copied out before
// that second pass.
bool TPlotView::RenderPicture(int w, int h, QImage& picture)
{
  Render(true, w, h);
  const bool drawn = rendered_;
  if (drawn) {
    picture = picture_;
    // QImage shares its pixels until written to, so painting here detaches the caller's picture
    // and picture_ stays without labels.
    QPainter painter(&picture);
    painter.setFont(font());
    DrawLabels(painter);
  }
  // The view goes back to its own size.
  Render(true);
  update();
  return drawn;
}

void TPlotView::paintEvent(QPaintEvent*)
{
  // Covers the first paint, when the picture is still empty and differs in size from the widget.
  if (picture_.size() != size()) Render(true);
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
  if (rendered_) DrawLabels(painter);
}

void TPlotView::DrawLabels(QPainter& painter) const
{
  const QFontMetrics metrics(font());
  for (const TPlotLabel& l : gl_.Ticks().labels) {
    const QPointF at = PixelOf(l.pos);
    const QString text = QString::fromStdString(l.text);
    const QRectF r = metrics.boundingRect(text);
    painter.setPen(QColor(l.color[0], l.color[1], l.color[2]));
    // Centres the text on the projected point. drawText takes the baseline, so it is lowered by
    // half the ascent to bring the letters to the middle.
    painter.drawText(QPointF(at.x() - r.width() / 2, at.y() + metrics.ascent() / 2.0), text);
  }
}

void TPlotView::resizeEvent(QResizeEvent*) { Render(true); }

// Draws the scene once more in identifier colours and decodes the one pixel under the mouse.
// Outside the picture, or when nothing has been rendered, it reports 0.
int32_t TPlotView::SelectPlotDisplay(int x, int y)
{
  if (!rendered_ || !host_.renderPane) return 0;
  const int w = picture_.width(), h = picture_.height();
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  const TGLCameraPos& pos = camera_->cameraPos;
  const float pixel = PixelSize();
  Bitmap ids;
  const bool drawn = host_.renderPane(w, h, true, [&] {
    // The stored matrices are loaded instead of the camera's current state, so the pick agrees
    // with the picture on screen.
    ProjectionStack->LoadMatrix(projection_);
    ModelViewStack->LoadMatrix(modelView_);
    // The widget's top row 0 is row h - 1 for OpenGL.
    const std::array<int, 2> read{x, h - 1 - y};
    const TPixelScissor scissor(read[0], read[1]);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blending would mix colours, and a mixed colour would decode to a different identifier.
    glDisable(GL_BLEND);
    gl_.Draw(pos.side, pos.up, pixel, true, &read);
  }, ids);
  if (!drawn || ids.Width() != w || ids.Height() != h) return 0;
  // Red, green and blue are taken from bits 16, 8 and 0: 0xFF010203 gives 1, 2 and 3, and the top
  // byte is ignored.
  const uint32_t c = ids.Pixel(x, y);
  return PickIdOf(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                  static_cast<uint8_t>(c));
}

// Uses the plot already held and makes a full pass only if there is none. The record input points
// at local scenes and at the table's groups, so it is valid just for the call below.
bool TPlotView::RecordPlot(VDrawCanvas& canvas)
{
  if (!built_) Render(true);
  if (!built_ || !data_.source.table) return false;
  const QFontMetrics metrics(font());
  const float pixel = PixelSize();
  const TPlotSceneInput sceneInput = SceneInput(metrics, pixel);
  const TPlotScene scene = BuildPlotScene(sceneInput, TPlotScenePart::WithoutTicks);
  const TPlotScene axisLabels = RecordedAxisLabels(sceneInput);
  TPlotRecordInput in;
  in.scene = &scene;
  in.axisLabels = &axisLabels;
  in.rowGroups = &data_.source.table->GroupsData;
  in.side = camera_->cameraPos.side;
  in.up = camera_->cameraPos.up;
  in.textExtents = [&metrics, pixel](const std::string& text) {
    const QRect r = metrics.boundingRect(QString::fromStdString(text));
    return vector3{static_cast<float>(r.width()) * pixel, static_cast<float>(r.height()) * pixel, 0};
  };
  RecordPlotScene(in, canvas);
  return true;
}

bool TPlotView::SaveEPS(const std::string& fileName)
{
  // A full pass first, so that the file gets current data together with the matrices for the
  // widget's present size.
  Render(true);
  if (!built_) return false;
  const TGLCameraPos& pos = camera_->cameraPos;
  const QFontMetrics metrics(font());
  WritePlotEPS(BuildPlotScene(SceneInput(metrics, PixelSize())), modelView_, projection_,
               {0, 0, picture_.width(), picture_.height()}, pos.side, pos.up, fileName);
  return true;
}

// Acts only when the pick changes, so moving within one marker does not repeat the hints.
void TPlotView::Hover(const QPoint& at)
{
  const int32_t p = SelectPlotDisplay(at.x(), at.y());
  if (p == plotHoverPick) return;
  plotHoverPick = p;
  QString hint;
  const size_t rows = data_.source.table ? data_.source.table->Count() : 0;
  // With 20 rows, pick 23 is the average of group 1, and the host receives -2 as its number. Pick
  // 5 is row 4 and is passed on as 5.
  if (p > static_cast<int32_t>(rows)) {
    const int32_t g = p - static_cast<int32_t>(rows) - 2;
    const std::string text = "Average of Group: " + std::to_string(g);
    if (host_.showHint) host_.showHint(-(g + 1), text, {});
    hint = QString::fromStdString(text);
  } else if (p > 0) {
    const std::string t1 = "Data point " + std::to_string(p);
    const std::string t2 = "Name: " + data_.source.table->NamesData[p - 1];
    if (host_.showHint) host_.showHint(p, t1, t2);
    hint = QString::fromStdString(t1 + "\n" + t2);
  }
  // The widget's tooltip shows again whenever the mouse rests; the new text shows at once.
  setToolTip(hint);
  // With nothing under the mouse the hint is empty, and Qt then hides the tip that was showing.
  QToolTip::showText(mapToGlobal(at), hint, this);
}

void TPlotView::mousePressEvent(QMouseEvent* event)
{
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    // Picks afresh before the menu opens, because TPlotPopupMenu::Prepare reads plotHoverPick when
    // it is about to show. A right click does not start a drag.
    const int32_t p = SelectPlotDisplay(at.x(), at.y());
    if (p != plotHoverPick) {
      plotHoverPick = p;
      setToolTip(p != 0 ? QStringLiteral("Data point %1").arg(p) : QString());
    }
    if (host_.popupMenu) host_.popupMenu(mapToGlobal(at));
    return;
  }
  dragging_ = true;
  mouse_ = at;
}

void TPlotView::mouseMoveEvent(QMouseEvent* event)
{
  const QPoint at = event->position().toPoint();
  if (!dragging_) {
    Hover(at);
    return;
  }
  const int dx = at.x() - mouse_.x(), dy = at.y() - mouse_.y();
  if (dx == 0 && dy == 0) return;
  const Qt::MouseButtons b = event->buttons();
  const Qt::KeyboardModifiers k = event->modifiers();
  const int w = width(), h = height();
  // Alt with the left button is tested by bits and comes first, so it wins even when further keys
  // are held. The branches after it need the exact button and modifier.
  if ((b & Qt::LeftButton) && (k & Qt::AltModifier)) {
    camera_->OrbitZ(static_cast<float>(dx));
  } else if ((b == Qt::MiddleButton && k == Qt::NoModifier) ||
             (b == Qt::LeftButton && k == Qt::ShiftModifier)) {
    // Converts pixels to plot units: with a zoom of 0.5 and a shorter side of 300, a drag of 30
    // pixels moves the view by 0.1.
    const double f = 2 * Zoom() / (w > h ? h : w);
    camera_->Translate(static_cast<float>(-dx * f), static_cast<float>(dy * f), 0);
  } else if (b == Qt::LeftButton && k == Qt::ControlModifier) {
    // Ten pixels to the right pass -0.1, a factor of 0.9, which reduces the visible half side and
    // so enlarges the plot.
    host_.zoomPlotBy(-dx / 100.0);
  } else if (b == Qt::LeftButton && k == Qt::NoModifier) {
    camera_->Orbit(static_cast<float>(-dx), static_cast<float>(dy), std::min(w, h));
  }
  // Moved along at each step, so every event applies only the distance since the one before.
  mouse_ = at;
  DrawPlotView();
}

void TPlotView::mouseReleaseEvent(QMouseEvent*)
{
  dragging_ = false;
  DrawPlotView();
}
