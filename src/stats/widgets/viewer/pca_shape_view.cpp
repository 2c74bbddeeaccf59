/*
 * Renders the shape scene through the host's renderPane callback into a bitmap, keeps a copy as a
 * QImage, and paints that copy. BeginPass sets up projection, camera and background for both the
 * main scene and the plot's hint picture; RepaintOpenGL adds the layers the options ask for. The
 * same scene pass serves the screen, off-screen pictures and the EPS export, which records it
 * instead of reading pixels. Mouse drags and standard views change the camera, then ask the viewer
 * to redraw. The camera and zoom are thus shared by every picture made here.
 */
#include "stats/widgets/viewer/pca_shape_view.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/bitmap.h"
#include "render/camera_presets.h"
#include "render/draw_pass.h"
#include "render/eps/feedback_builder.h"
#include "render/eps/recorded_scene_eps.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/render_foundation.h"
#include "stats/widgets/viewer/pca_view_form.h"

TPCAShapeView::TPCAShapeView(TPCAViewForm& viewer, QWidget* parent)
    : QWidget(parent),
      viewer_(viewer),
      pcaShapeCamera(std::make_unique<TOpenGlCamera>()),
      pcaShapeFont(std::make_unique<TOpenGLFont3D>())
{
  setObjectName(QStringLiteral("ShapeView3D"));
  // paintEvent covers the whole widget with the picture, so Qt need not erase the background
  // first, which would flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // "Arial" 60, no style: the labels' size in a recorded scene.
  pcaShapeFont->size = 60;
  BuildPopupMenu();
}

// The font holds no texture outside a pass, so it needs no context to go.
TPCAShapeView::~TPCAShapeView() = default;

void TPCAShapeView::BuildPopupMenu()
{
  PopupMenu3D = new QMenu(this);
  PopupMenu3D->setObjectName(QStringLiteral("PopupMenu3D"));
  for (int tag = 1; tag <= PresetViewCount; ++tag) {
    QAction* a = PopupMenu3D->addAction(QString::fromUtf8(PresetView(tag).caption));
    a->setObjectName(QStringLiteral("View3D%1").arg(tag));
    connect(a, &QAction::triggered, this, [this, tag] { SetStandardView(tag); });
  }
  PopupMenu3D->addSeparator();
  // The action belongs to the viewer and must exist before this view is built.
  PopupMenu3D->addAction(viewer_.ActionShapeOptions);
}

void TPCAShapeView::SetStandardView(int tag)
{
  if (tag < 1 || tag > PresetViewCount) return;
  // "XY - 2D" puts the model's origin at the upper left corner, y downwards as in the
  // 2D drawing.
  SetPresetView(*pcaShapeCamera, tag, width(), height(), viewer_.zooms.pcaShapeZoom);
  viewer_.DrawDisplay();
}

void TPCAShapeView::BeginPass(int w, int h)
{
  ProjectionStack->LoadIdentity();
  // The zoom is half the scene's extent along the shorter side. With z = 50, a pane of 800 x 400
  // has a = 2 and shows x from -100 to 100 and y from -50 to 50; one of 400 x 800 has a = 0.5 and
  // shows x from -50 to 50 and y from -100 to 100. The height is raised to 1 to avoid a division
  // by zero.
  const double z = viewer_.zooms.pcaShapeZoom, a = double(w) / std::max(1, h);
  const double far = 2 * DefaultCameraDistance;
  if (a > 1)
    ProjectionStack->Ortho(-z * a, z * a, -z, z, 0, far);
  else
    ProjectionStack->Ortho(-z, z, -z / a, z / a, 0, far);
  pcaShapeCamera->UpdateMatrix();
  const vector3 back = viewer_.Host().backgroundColor ? viewer_.Host().backgroundColor()
                                                      : vector3{1, 1, 1};
  glClearDepth(1.0);
  glClearColor(back[0], back[1], back[2], 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // The host's background comes after the clear, which would wipe it, and before the depth, blend
  // and culling state is set for the scene.
  if (viewer_.Host().drawBackground) viewer_.Host().drawBackground();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
}

void TPCAShapeView::RepaintOpenGL(int w, int h)
{
  BeginPass(w, h);
  // Kept for LastModelView and for SaveEPS, which needs the matrices of the very pass it recorded.
  lastModelView_ = ModelViewStack->GetMatrix();
  lastProjection_ = ProjectionStack->GetMatrix();
  const TCameraLightScope lights(pcaShapeCamera->cameraPos);
  // The font is loaded once, at the first pass, but its texture lives for one pass only: it is
  // uploaded here and deleted on both the normal and the failing way out.
  if (!fontLoaded_) {
    pcaShapeFont->LoadFont(false);
    fontLoaded_ = true;
  }
  pcaShapeFont->UploadTexture();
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

// Leaves the matrices of the last main pass as they are, so LastModelView still describes the view
// and not the hint. Without scores the picture holds the background and, if chosen, the axes.
bool TPCAShapeView::RenderHint(int w, int h, const T1DRealVector* scores, Bitmap& picture)
{
  const auto& renderPane = viewer_.Host().renderPane;
  if (!renderPane || w <= 0 || h <= 0) return false;
  const bool drawn = renderPane(w, h, false, [&] {
    BeginPass(w, h);
    const TCameraLightScope lights(pcaShapeCamera->cameraPos);
    if (viewer_.options.pcaShowAxes) pcaShapeCamera->DrawTarget();
    if (scores) DrawHintShape(*scores);
  }, picture);
  return drawn && picture.Width() == w && picture.Height() == h;
}

bool TPCAShapeView::SaveEPS(const std::string& fileName)
{
  const int w = std::max(1, width()), h = std::max(1, height());
  const auto& renderPane = viewer_.Host().renderPane;
  if (!renderPane) return false;
  VDrawCanvas canvas;
  std::vector<TCapturedLabel> labels;
  capturedLabels_ = &labels;
  // Ends the capture on every way out, exceptions included; otherwise a later pass would add
  // labels to a vector that no longer exists.
  struct TCaptureEnd {
    std::vector<TCapturedLabel>*& labels;
    ~TCaptureEnd() { labels = nullptr; }
  } end{capturedLabels_};
  Bitmap picture;
  const bool drawn = renderPane(w, h, false, [&] {
    TDrawPassScope pass;
    pass->vdRecording = true;
    pass->vdCanvas = &canvas;
    RepaintOpenGL(w, h);
  }, picture);
  if (!drawn) return false;
  canvas.Close();
  // Built after the pass, because RepaintOpenGL has only then stored the matrices used here.
  TFeedbackBuilder fb(lastModelView_, lastProjection_, {0, 0, w, h});
  const vector3 eye = pcaShapeCamera->cameraPos.eye;
  // The scene is appended first in any case; the export gives up only when that added nothing and
  // no label was captured either.
  if (AppendRecordedScene(canvas, eye, fb) == 0 && labels.empty()) return false;
  for (const TCapturedLabel& l : labels) fb.Label(l.at, {0, 0, 0}, l.text);
  const vector3 back = viewer_.Host().backgroundColor ? viewer_.Host().backgroundColor()
                                                      : vector3{1, 1, 1};
  WriteRecordedEPS(fb, {0, 0, w, h}, back, fileName);
  return true;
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
    // The view shows white. Not told: this is its paint, which runs every frame; the exports
    // that render the same shape say why (GetOpenGL3D_OffScreen).
    drawn = false;
  }
  if (drawn) {
    // The QImage made here only wraps the bitmap's memory, at four bytes a pixel; copy() gives
    // picture_ its own pixels, since the bitmap goes when this method returns.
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
  // Catches the first paint and a resize that happened while hidden, when resizeEvent skips
  // rendering.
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
  // The buttons and most modifiers are compared as a whole set, so left and middle held together
  // count as neither.
  const TViewDrag drag =
      ViewDragOf(b == Qt::LeftButton, b == Qt::MiddleButton, (k & Qt::AltModifier) != 0,
                 k == Qt::ShiftModifier, k == Qt::ControlModifier, k == Qt::NoModifier);
  DragViewCamera(*pcaShapeCamera, drag, dx, dy, m, viewer_.zooms.pcaShapeZoom, kShapeZoomMin,
                 kShapeZoomMax);
  // The next move is measured from here, so each step applies only its own part of the drag.
  mouse_ = at;
  viewer_.DrawDisplay();
}

void TPCAShapeView::mouseReleaseEvent(QMouseEvent*)
{
  pcaShapeDragging = false;
  viewer_.DrawDisplay();
}
