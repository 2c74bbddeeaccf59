/*
 * Shows the source image warped triangle by triangle onto moving landmarks, in a tool window that
 * stays open beside the main one. Prepare checks readiness and, with morphing on, runs
 * DoTheDelaunay (start points, triangles, texture) and then DoTheMorph (end points, repaint);
 * later moves need DoTheMorph alone. PaintPanel draws from that stored state, so the order
 * matters: the triangles index the start points they were built from. Panning and zooming change
 * just ox, oy and zoom and ask for a repaint.
 */
#include "image/widgets/morph_interactive.h"

#include <QAction>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"

namespace {

const ResourceString SCannotMorph{"morph_interactive.SCannotMorph", "Cannot morph: %s"};
const ResourceString SPreparing{"morph_interactive.SPreparing",
                                "Preparing for Interactive Warp..."};
const ResourceString SReady{"morph_interactive.SReady", "Ready."};
const ResourceString SOff{"morph_interactive.SOff", "Morphing is Off."};

// The panel: paints through the window and hands it the mouse.
class TMorphPanel : public QWidget {
public:
  explicit TMorphPanel(TMorphInteractive* form) : QWidget(form), form_(form)
  {
    setCursor(Qt::OpenHandCursor);
    setAutoFillBackground(false);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    form_->PaintPanel(painter);
  }
  void mousePressEvent(QMouseEvent* e) override
  {
    form_->PanelMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseMoveEvent(QMouseEvent* e) override
  {
    form_->PanelMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseReleaseEvent(QMouseEvent*) override { form_->PanelMouseUp(); }
  void mouseDoubleClickEvent(QMouseEvent*) override { form_->PanelDblClick(); }
  void wheelEvent(QWheelEvent* e) override
  {
    form_->Wheel(e->angleDelta().y());
    // Accepted so that the event does not travel on to the window, whose own wheelEvent would zoom
    // a second time.
    e->accept();
  }

private:
  TMorphInteractive* form_;
};

// The affine map taking the triangle a onto the triangle b.
bool TriangleTransform(const std::array<QPointF, 3>& a, const std::array<QPointF, 3>& b,
                       QTransform& t)
{
  const double x1 = a[1].x() - a[0].x(), y1 = a[1].y() - a[0].y();
  const double x2 = a[2].x() - a[0].x(), y2 = a[2].y() - a[0].y();
  const double det = x1 * y2 - x2 * y1;
  // Corners on one line (or coinciding) span no area and have no unique map; t is then left
  // untouched.
  if (det == 0) return false;
  const double u1 = b[1].x() - b[0].x(), v1 = b[1].y() - b[0].y();
  const double u2 = b[2].x() - b[0].x(), v2 = b[2].y() - b[0].y();
  // [m11 m21; m12 m22] maps (x1, y1) to (u1, v1) and (x2, y2) to (u2, v2).
  const double m11 = (u1 * y2 - u2 * y1) / det, m21 = (u2 * x1 - u1 * x2) / det;
  const double m12 = (v1 * y2 - v2 * y1) / det, m22 = (v2 * x1 - v1 * x2) / det;
  const double dx = b[0].x() - (m11 * a[0].x() + m21 * a[0].y());
  const double dy = b[0].y() - (m12 * a[0].x() + m22 * a[0].y());
  t = QTransform(m11, m12, m21, m22, dx, dy);
  return true;
}

}  // namespace

// Any callback of the host may be left empty; each is tested before it is called.
TMorphInteractive::TMorphInteractive(TMorphInteractiveHost host, QWidget* owner)
    : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("MorphInteractive"));
  setWindowTitle(QStringLiteral("Morph"));
  setWindowFlags(Qt::Tool);
  setModal(false);
  resize(520, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ToolBar1 = Named(new QToolBar(this), "ToolBar1");
  ToolButtonMorph = ToolBar1->addAction(QStringLiteral("Morphing On/Off"));
  ToolButtonMorph->setObjectName(QStringLiteral("ToolButtonMorph"));
  ToolButtonMorph->setCheckable(true);
  ToolButtonMorph->setChecked(true);
  ToolButtonMorph->setStatusTip(QStringLiteral("Turns morphing on/off."));
  ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButtonSep1"));
  ToolButtonDrawTris = ToolBar1->addAction(QStringLiteral("Show/Hide triangles"));
  ToolButtonDrawTris->setObjectName(QStringLiteral("ToolButtonDrawTris"));
  ToolButtonDrawTris->setCheckable(true);
  ToolButtonDrawTris->setStatusTip(QStringLiteral("Show/Hide triangles."));
  layout->addWidget(ToolBar1);
  PanelDisplay = Named(new TMorphPanel(this), "PanelDisplay");
  layout->addWidget(PanelDisplay, 1);
  StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
  layout->addWidget(StatusBar1);
  // triggered fires on the user's click and not on setChecked, so the initial check mark above
  // does not start a preparation.
  connect(ToolButtonMorph, &QAction::triggered, this, [this] { Prepare(); });
  connect(ToolButtonDrawTris, &QAction::triggered, this, [this] { RepaintOpenGL(); });
}

void TMorphInteractive::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Drops the picture of an earlier showing, so nothing old is painted if Prepare finds that
  // morphing cannot run or is switched off.
  texture_ = {};
  textureImage_ = {};
  Prepare();
}

// The wheel zooms wherever it turns over the window, not only over the picture.
void TMorphInteractive::wheelEvent(QWheelEvent* event)
{
  Wheel(event->angleDelta().y());
  event->accept();
}

void TMorphInteractive::closeEvent(QCloseEvent* event)
{
  hasStart = false;
  texture_ = {};
  textureImage_ = {};
  TBaseForm::closeEvent(event);
  // The host hears of the close only when it really happens, not when the event was refused.
  if (event->isAccepted() && host_.closed) host_.closed();
}

// Runs on every showing and on each click of the on/off button. Switching off leaves the texture,
// triangles and end points alone, so the panel keeps the last morph and can still be panned and
// zoomed.
void TMorphInteractive::Prepare()
{
  if (!isVisible()) return;
  const TWaitCursor wait;
  const std::string reason = ReadyReason();
  if (!reason.empty()) {
    isConnected = false;
    ToolButtonMorph->setEnabled(false);
    PanelDisplay->hide();
    StatusBar1->showMessage(Q(Format(SCannotMorph.str(), {reason})));
  } else {
    isConnected = true;
    ToolButtonMorph->setEnabled(true);
    PanelDisplay->show();
    if (ToolButtonMorph->isChecked()) {
      StatusBar1->showMessage(Q(SPreparing.str()));
      DoTheDelaunay();
      StatusBar1->showMessage(Q(SReady.str()));
      DoTheMorph();
    } else {
      StatusBar1->showMessage(Q(SOff.str()));
    }
  }
}

std::string TMorphInteractive::ReadyReason() const
{
  // Without a callback the answer is a reason, so a window with no host connection stays
  // unprepared.
  return host_.readyReason ? host_.readyReason() : std::string("No image.");
}

void TMorphInteractive::DoTheDelaunay()
{
  TRawImage* image = host_.sourceImage ? host_.sourceImage() : nullptr;
  startPoints = host_.startPoints ? host_.startPoints() : TMorphPoints{};
  // The triangles hold indices into startPoints, so the two must be replaced together.
  aTriList = MorphTriangles(startPoints);
  hasStart = true;
  if (!image) return;
  texture_ = BuildMorphTexture(*image);
  // The line length is passed because QImage otherwise expects lines padded to four bytes. The
  // copy gives the image its own pixels; without it, it would go on pointing into texture_.rgb.
  textureImage_ = QImage(texture_.rgb.data(), TMorphTexture::Side, TMorphTexture::Side,
                         TMorphTexture::Side * 3, QImage::Format_RGB888)
                      .copy();
}

void TMorphInteractive::DoTheMorph()
{
  if (!isVisible() || !isConnected || !ToolButtonMorph->isChecked()) return;
  // Asked again because landmarks can change after Prepare; on refusal the previous end points
  // stay.
  if (!ReadyReason().empty()) return;
  endPoints = host_.endPoints ? host_.endPoints() : TMorphPoints{};
  RepaintOpenGL();
}

void TMorphInteractive::RepaintOpenGL()
{
  if (isVisible()) PanelDisplay->update();
}

void TMorphInteractive::PaintPanel(QPainter& painter)
{
  painter.fillRect(PanelDisplay->rect(), Qt::white);
  // Landmarks that no longer allow morphing would show the last morph as if it were current.
  if (!isConnected || textureImage_.isNull() || !(texture_.size > 0) || !ReadyReason().empty())
    return;
  // zoom is world units per 100 pixels, and (ox, oy) is the world point at the panel's top left
  // corner. At zoom 300 and ox 0, x = 330 lands on pixel 110.
  const double scale = 100.0 / zoom;
  auto screen = [&](const vectord3& p) {
    return QPointF((p[0] - ox) * scale, (p[1] - oy) * scale);
  };
  auto texel = [&](const vectord3& p) {
    // The texture covers a square of texture_.size world units starting at its origin; k is texels
    // per world unit.
    const double k = TMorphTexture::Side / texture_.size;
    return QPointF((p[0] - texture_.originX) * k, (p[1] - texture_.originY) * k);
  };
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  std::vector<std::array<QPointF, 3>> drawn;
  for (const auto& t : aTriList) {
    std::array<QPointF, 3> src, dst;
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      const size_t i = static_cast<size_t>(t[k]);
      // endPoints comes from another dataset and may be shorter or lack a landmark, so its length
      // is checked too; a negative index turns into a huge size_t and fails the same test.
      // Triangles with a missing corner are left out.
      if (i >= endPoints.size() || !endPoints[i] || !startPoints[i]) {
        ok = false;
        break;
      }
      src[k] = texel(*startPoints[i]);
      dst[k] = screen(*endPoints[i]);
    }
    QTransform map;
    if (!ok || !TriangleTransform(src, dst, map)) continue;
    QPainterPath clip;
    clip.addPolygon(QPolygonF({dst[0], dst[1], dst[2]}));
    clip.closeSubpath();
    painter.save();
    // The clip is set before the transform so that it is taken in panel pixels. Save and restore
    // keep both from reaching the next triangle and the outlines.
    painter.setClipPath(clip);
    painter.setTransform(map);
    painter.drawImage(QPointF(0, 0), textureImage_);
    painter.restore();
    drawn.push_back(dst);
  }
  // Outlines come after all the pictures, as a neighbouring triangle drawn later would paint over
  // part of them.
  if (ToolButtonDrawTris->isChecked() && hasStart) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    for (const auto& d : drawn) painter.drawPolygon(QPolygonF({d[0], d[1], d[2]}));
  }
}

void TMorphInteractive::PanelMouseDown(int x, int y)
{
  nowDragging = true;
  lastPx = x;
  lastPy = y;
}

void TMorphInteractive::PanelMouseMove(int x, int y)
{
  if (!nowDragging) return;
  // Moves the origin against the mouse so that the picture stays under it: at zoom 300, 10 pixels
  // to the right lower ox by 30 units, which is 10 pixels on screen.
  ox -= (x - lastPx) * zoom / 100;
  oy -= (y - lastPy) * zoom / 100;
  lastPx = x;
  lastPy = y;
  RepaintOpenGL();
}

void TMorphInteractive::PanelMouseUp()
{
  nowDragging = false;
}

void TMorphInteractive::PanelDblClick()
{
  // Resets the pan and keeps the zoom.
  ox = oy = 0;
  RepaintOpenGL();
}

void TMorphInteractive::Wheel(int delta)
{
  const double next = zoom - delta;
  // A step that would reach or pass a limit is dropped whole, not clamped, which also keeps zoom
  // away from zero for the division in PaintPanel. With steps of 120, 300 goes to 180, and the
  // next step to 60 is refused.
  if (next > 100 && next < 1500) zoom = next;
  RepaintOpenGL();
}
