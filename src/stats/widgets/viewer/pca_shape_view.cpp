#include "stats/widgets/viewer/pca_shape_view.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/bitmap.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "stats/widgets/viewer/pca_view_form.h"

namespace {

struct TStandardView {
  const char* caption;
  vector3 eye, up, side;
};

// The standard views of the shape view, by tag 1..7.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// Minus the eye direction turned about the camera's up axis by h, then about its side
// axis by minus v (degrees), with w = 1.
vector4 LightDirection(const TGLCameraPos& pos, float h, float v)
{
  const vector3 back{-pos.eye[0], -pos.eye[1], -pos.eye[2]};
  const vector3 d = RotateAboutAxis(RotateAboutAxis(back, pos.up, float(h * kDegrees)), pos.side,
                                    float(-v * kDegrees));
  return {d[0], d[1], d[2], 1.0f};
}

// The lights and shadow switch the lit programs read, put back when the pass ends: the
// main view's own pass sets them for its camera.
class TLightScope {
public:
  TLightScope() : key_(KeyLightVector), fill_(FillLightVector), shadows_(ShadowMapMade) {}
  ~TLightScope()
  {
    KeyLightVector = key_;
    FillLightVector = fill_;
    ShadowMapMade = shadows_;
  }
  TLightScope(const TLightScope&) = delete;
  TLightScope& operator=(const TLightScope&) = delete;

private:
  vector4 key_, fill_;
  bool shadows_;
};

constexpr TStandardView kStandardViews[7] = {
    {"Superior", {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
    {"Anterior", {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
    {"Left", {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"Right", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {"Posterior", {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
    {"Inferior", {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
    {"XY - 2D", {0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
};

}  // namespace

TPCAShapeView::TPCAShapeView(TPCAViewForm& viewer, QWidget* parent)
    : QWidget(parent),
      viewer_(viewer),
      pcaShapeCamera(std::make_unique<TOpenGlCamera>()),
      pcaShapeFont(std::make_unique<TOpenGLFont3D>())
{
  setObjectName(QStringLiteral("ShapeView3D"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  BuildPopupMenu();
}

// The font holds no texture outside a pass, so it needs no context to go.
TPCAShapeView::~TPCAShapeView() = default;

void TPCAShapeView::BuildPopupMenu()
{
  PopupMenu3D = new QMenu(this);
  PopupMenu3D->setObjectName(QStringLiteral("PopupMenu3D"));
  for (int tag = 1; tag <= 7; ++tag) {
    QAction* a = PopupMenu3D->addAction(QString::fromUtf8(kStandardViews[tag - 1].caption));
    a->setObjectName(QStringLiteral("View3D%1").arg(tag));
    connect(a, &QAction::triggered, this, [this, tag] { SetStandardView(tag); });
  }
  PopupMenu3D->addSeparator();
  PopupMenu3D->addAction(viewer_.ActionShapeOptions);
}

void TPCAShapeView::SetStandardView(int tag)
{
  if (tag < 1 || tag > 7) return;
  const TStandardView& v = kStandardViews[tag - 1];
  pcaShapeCamera = std::make_unique<TOpenGlCamera>();
  TGLCameraPos& pos = pcaShapeCamera->cameraPos;
  pos.eye = v.eye;
  pos.up = v.up;
  pos.side = v.side;
  if (tag == 7) {
    // The model's origin at the upper left corner, y downwards as in the 2D drawing.
    const double w = std::max(1, width()), h = std::max(1, height());
    const double e = 2 * viewer_.zooms.pcaShapeZoom / std::min(w, h);
    pcaShapeCamera->Translate(float(w * e / 2), float(-h * e / 2), 0);
  }
  viewer_.DrawDisplay();
}

void TPCAShapeView::RepaintOpenGL(int w, int h)
{
  ProjectionStack->LoadIdentity();
  const double z = viewer_.zooms.pcaShapeZoom, a = double(w) / std::max(1, h);
  const double far = 2 * DefaultCameraDistance;
  if (a > 1)
    ProjectionStack->Ortho(-z * a, z * a, -z, z, 0, far);
  else
    ProjectionStack->Ortho(-z, z, -z / a, z / a, 0, far);
  pcaShapeCamera->UpdateMatrix();
  lastModelView_ = ModelViewStack->GetMatrix();
  const TLightScope lights;
  const TGLCameraPos& pos = pcaShapeCamera->cameraPos;
  KeyLightVector = LightDirection(pos, LightSettings.lightHorizontalAngle, LightSettings.lightVerticalAngle);
  FillLightVector =
      LightDirection(pos, LightSettings.fillLightHorizontalAngle, LightSettings.fillLightVerticalAngle);
  ShadowMapMade = false;
  if (!fontLoaded_) {
    pcaShapeFont->LoadFont(false);
    fontLoaded_ = true;
  }
  pcaShapeFont->UploadTexture();
  const vector3 back = viewer_.Host().backgroundColor ? viewer_.Host().backgroundColor()
                                                      : vector3{1, 1, 1};
  glClearDepth(1.0);
  glClearColor(back[0], back[1], back[2], 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (viewer_.Host().drawBackground) viewer_.Host().drawBackground();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  const int32_t thePC = viewer_.ThePC();
  const TShapeDisplayOptions& o = viewer_.options;
  try {
    if (o.pcaShowAxes) pcaShapeCamera->DrawTarget();
    if (o.pcaShowConsensus) DrawConsensus();
    if (o.pcaShowCurrent) DrawCurrent();
    if (o.pcaShowLines) DrawLines(thePC);
    DrawExtreme(thePC);
    if (o.pcaShowLabels) DrawExtremeLabels(thePC);
    if (o.pcaShowTableData) DrawAllDatasets();
  } catch (...) {
    pcaShapeFont->DeleteTexture();
    throw;
  }
  pcaShapeFont->DeleteTexture();
}

bool TPCAShapeView::RenderShape(int w, int h, Bitmap& picture)
{
  const auto& renderPane = viewer_.Host().renderPane;
  if (!renderPane || w <= 0 || h <= 0) return false;
  return renderPane(w, h, false, [&] { RepaintOpenGL(w, h); }, picture) && picture.Width() == w &&
         picture.Height() == h;
}

void TPCAShapeView::DrawShapeDisplay()
{
  const int w = std::max(1, width()), h = std::max(1, height());
  Bitmap picture;
  bool drawn = false;
  try {
    drawn = RenderShape(w, h, picture);
  } catch (const std::exception&) {
    drawn = false;
  }
  if (drawn) {
    picture_ = QImage(reinterpret_cast<const uchar*>(picture.Bits()), w, h, w * 4,
                      QImage::Format_ARGB32)
                   .copy();
  } else {
    picture_ = QImage(w, h, QImage::Format_ARGB32);
    picture_.fill(Qt::white);
  }
  update();
}

void TPCAShapeView::paintEvent(QPaintEvent*)
{
  if (picture_.size() != size()) DrawShapeDisplay();
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TPCAShapeView::resizeEvent(QResizeEvent*)
{
  if (isVisible()) DrawShapeDisplay();
}

void TPCAShapeView::mousePressEvent(QMouseEvent* event)
{
  if (event->button() == Qt::RightButton) {
    PopupMenu3D->popup(event->globalPosition().toPoint());
    return;
  }
  pcaShapeDragging = true;
  mouse_ = event->position().toPoint();
}

void TPCAShapeView::mouseMoveEvent(QMouseEvent* event)
{
  if (!pcaShapeDragging) return;
  const QPoint at = event->position().toPoint();
  const int dx = at.x() - mouse_.x(), dy = at.y() - mouse_.y();
  if (dx == 0 && dy == 0) return;
  const Qt::MouseButtons b = event->buttons();
  const Qt::KeyboardModifiers k = event->modifiers();
  const int m = std::max(1, std::min(width(), height()));
  float& zoom = viewer_.zooms.pcaShapeZoom;
  if (b == Qt::LeftButton && (k & Qt::AltModifier)) {
    pcaShapeCamera->OrbitZ(float(dx));
  } else if ((b == Qt::MiddleButton && k == Qt::NoModifier) ||
             (b == Qt::LeftButton && k == Qt::ShiftModifier)) {
    const double s = 2.0 * zoom / m;
    pcaShapeCamera->Translate(float(-dx * s), float(dy * s), 0);
  } else if (b == Qt::LeftButton && k == Qt::ControlModifier) {
    zoom = std::clamp(zoom - float(dx) * zoom / 100, kShapeZoomMin, kShapeZoomMax);
  } else if (b == Qt::LeftButton && k == Qt::NoModifier) {
    pcaShapeCamera->Orbit(float(-dx), float(dy), m);
  }
  mouse_ = at;
  viewer_.DrawDisplay();
}

void TPCAShapeView::mouseReleaseEvent(QMouseEvent*)
{
  pcaShapeDragging = false;
  viewer_.DrawDisplay();
}

void TPCAShapeView::wheelEvent(QWheelEvent* event)
{
  QApplication::sendEvent(&viewer_, event);
}
