/*
 * Builds the 3D view around its paint box and tears it down again. Construction makes no OpenGL
 * context: it creates the helper objects, puts the paint box into the panel and points the
 * program-wide camera and label font at this view's own. The destructor withdraws those pointers
 * first, then frees OpenGL resources while the context still exists, and destroys context and
 * surface last.
 */
#include "app/display3d/view3d.h"

#include <QVBoxLayout>
#include <QWidget>

#include "app/display2d/tools/movement_commit.h"
#include "app/display3d/overlay_buttons.h"
#include "app/display3d/paint_box.h"
#include "app/display3d/shadow_target.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/view_frame.h"
#include "document/elements/xray_point.h"
#include "platform/gl/gl_surfaces.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_names.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitive_meshes.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"
#include "volume/record/raw_volume.h"
#include "volume/render/soft_ray_present.h"

TView3D::TView3D(TOpenPatients& open, QWidget* panel, const TView3DLinks& links)
    : open_(open),
      links_(links),
      camera_(std::make_unique<TOpenGlCamera>()),
      font3D_(std::make_unique<TOpenGLFont3D>()),
      axisFont3D_(std::make_unique<TOpenGLFont3D>()),
      frame_(std::make_unique<TView3DFrame>()),
      shadowTarget_(std::make_unique<TShadowTarget>()),
      moveStart_(std::make_unique<TRevertList>()),
      overlayButtons_(std::make_unique<TOverlayButtons3D>())
{
  // Qt's parent ownership deletes the paint box with the panel; paintBox_ only refers to it.
  paintBox_ = new TOpenGLPaintBox(*this, panel);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(paintBox_);
  // The matrix stacks are shared globals, so they are set up only when none exist yet.
  if (!ModelViewStack) InitRenderFoundation();
  // A new view shows 20 cm along its shorter side.
  Zoom3D = 1000.0;
  MainCamera = camera_.get();
  LabelFont3D = axisFont3D_.get();
}

TView3D::~TView3D()
{
  // Cleared only while they still point here, so a view that has since installed its own camera or
  // font keeps it.
  if (MainCamera == camera_.get()) MainCamera = nullptr;
  if (LabelFont3D == axisFont3D_.get()) LabelFont3D = nullptr;
  if (mainRC_) {
    try {
      ActivateRenderingContextMain();
      frame_->Release();
      shadowTarget_->Release();
      TRawVolume::Delete3DShaders();
      DeleteShaderPrograms();
      DeleteSoftRayPresenter();
      DeletePrimitiveMeshes();
      MainFramebuffer.Reset();
      ShadowMapTexture.Reset();
      // Reset here, not left to member destruction, which runs after the context is gone.
      font3D_.reset();
      axisFont3D_.reset();
      GLReleaseQueuedNames();
      // Names still held here belong to records left open; they go with the context.
      links_.feedback.Log("MainForm - Release OpenGL - names of open records: " +
                          std::to_string(GLNamesAlive()));
      GLDeactivateContext();
    } catch (const std::exception&) {
      // The buffers go with their context.
    }
    // Outside the try block, so a failed release still ends with the context destroyed.
    GLDestroyContext(mainRC_);
  }
  GLFreeSurface(mainDC_);
}

QWidget* TView3D::PaintBox() const
{
  return paintBox_;
}
