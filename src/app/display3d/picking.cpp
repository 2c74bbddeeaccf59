// Picking: the scene drawn once more with identifier colours into a single-sampled,
// linear, unblended frame buffer of the view's size, and one pixel read back.

#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/image_layer.h"
#include "app/display3d/tool3d_numbers.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/text/format_settings.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/draw_pass.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/point_markers.h"
#include "render/primitives/scene_furniture.h"
#include "render/shader_programs.h"
#include "volume/slices/vol_slice.h"

namespace {

// The picking frame: render buffers of the view's size on a frame buffer, bound for
// the scope; colour linear RGBA8, depth only, one sample. Leaves the window's buffer
// bound, no context active and everything it made deleted.
class TPickFrame {
public:
  TPickFrame(TView3D& view, uint32_t framebuffer, int32_t w, int32_t h)
      : framebuffer_(framebuffer), w_(w), h_(h)
  {
    view.ActivateRenderingContextMain();
    glViewport(0, 0, w, h);
    ownFramebuffer_ = framebuffer == 0;
    if (ownFramebuffer_) gl_.genFramebuffers(1, &framebuffer_);
    gl_.genRenderbuffers(2, buffers_);
    gl_.bindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
    gl_.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl_.bindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
    gl_.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl_.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl_.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
    gl_.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    status_ = gl_.checkStatus(GL_FRAMEBUFFER);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_BLEND);
    glDisable(GL_MULTISAMPLE);
  }
  ~TPickFrame() { Release(); }
  TPickFrame(const TPickFrame&) = delete;
  TPickFrame& operator=(const TPickFrame&) = delete;

  // Gives everything back; the frame is unusable afterwards.
  void Release()
  {
    if (released_) return;
    released_ = true;
    gl_.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gl_.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl_.deleteRenderbuffers(2, buffers_);
    gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (ownFramebuffer_) gl_.deleteFramebuffers(1, &framebuffer_);
    glEnable(GL_MULTISAMPLE);
    if (!ShaderGammaCorrection) glEnable(GL_FRAMEBUFFER_SRGB);
    GLDeactivateContext();
  }

  bool Complete() const { return status_ == GL_FRAMEBUFFER_COMPLETE; }
  uint32_t Status() const { return status_; }
  // The identifier at (x, y), pixels from the top left.
  uint32_t Read(int32_t x, int32_t y) const
  {
    uint8_t bgr[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, h_ - y - 1, 1, 1, GL_BGR, GL_UNSIGNED_BYTE, bgr);
    return uint32_t(bgr[2]) | uint32_t(bgr[1]) << 8 | uint32_t(bgr[0]) << 16;
  }

private:
  TFramebufferCalls gl_;
  uint32_t framebuffer_;
  bool ownFramebuffer_ = false;
  GLuint buffers_[2] = {0, 0};
  uint32_t status_ = 0;
  int32_t w_, h_;
  bool released_ = false;
};

void DrawPickMarker(const vectord3& p, int32_t id)
{
  SetPickColor(id);
  GLDrawMarker(float(p[0]), float(p[1]), float(p[2]), float(0.05 * Zoom3D), oglmCircle, nullptr);
}

bool MarkersArePicked(int32_t tool)
{
  return tool == kChooserTool || tool == kTranslateTool || tool == kRotateTool ||
         tool == kDigitizerTool;
}

}  // namespace

uint32_t TView3D::SelectPaint3D(int32_t x, int32_t y)
{
  if (!FramebuffersAvailable || !Usable()) return 0;
  const int32_t w = ViewWidth(), h = ViewHeight();
  TPickFrame frame(*this, MainFramebuffer.Name(), w, h);
  if (!frame.Complete()) {
    // The box is modal: the context and the window's buffer are free while it shows.
    frame.Release();
    links_.feedback.ErrorBox(Format("OpenGL Error: %d", {int32_t(frame.Status())}));
    return 0;
  }
  Set3DOrthoProjection();
  camera_->UpdateMatrix();
  SceneModelView = ModelViewStack->GetMatrix();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glGetIntegerv(GL_VIEWPORT, passViewport_.data());
  {
    TDrawPassScope pass;
    pass->PickingPass = true;
    const int32_t tool = links_.tools.CurrentTool();
    if (tool == kRotateTool || tool == kRotationCentreTool) {
      glDepthFunc(GL_ALWAYS);
      DrawPickMarker({RotationCentre3D[0], RotationCentre3D[1], RotationCentre3D[2]}, 82);
      DrawPickMarker({RotationAxisPt3D[0], RotationAxisPt3D[1], RotationAxisPt3D[2]}, 83);
      glDepthFunc(GL_LEQUAL);
    }
    if (Ruler3DVisible) {
      glDepthFunc(GL_ALWAYS);
      DrawPickMarker({Ruler3DPoints[0], Ruler3DPoints[1], Ruler3DPoints[2]}, 80);
      DrawPickMarker({Ruler3DPoints[3], Ruler3DPoints[4], Ruler3DPoints[5]}, 81);
      glDepthFunc(GL_LEQUAL);
    }
    TQXPatient* patient = open_.CurrentPatient;
    TRadChild* selected =
        patient && patient->Visible && patient->SelectedChild && patient->SelectedChild->visible()
            ? patient->SelectedChild
            : nullptr;
    // The tracing's markers are handles only for the tools that move or place them.
    if (TRadiograph* dataset = open_.CurrentRadiograph; dataset && MarkersArePicked(tool)) {
      dataset->Draw3DMarkers(camera_->cameraPos.eye);
      dataset->DrawSelect();
    }
    // Only the edited slice's handles: the path codes name the selected slice's points.
    if (TVolSlice* slice = PathEditedSlice()) slice->DrawOglPathPoints();
    // A selected mesh with a cut line or shown hole outlines: its surface hides the
    // markers and outlines behind it.
    if (auto* mesh = dynamic_cast<TMeshSurface*>(selected);
        mesh && (mesh->HasCutLine() || (MeshHolesWindowShowing && !mesh->meshHoles.empty()))) {
      mesh->showHoles = MeshHolesWindowShowing;
      mesh->DrawOgl();
    }
    DrawObjectWidget(w, h, false);
    if (selected && ClipBoxVisible) selected->DrawClippingBox(false);
    DrawOverlayButtons(w, h);
    if (View3DSettings.drawOrientationCube) DrawOrientationIndicator(w, h, 0);
  }
  return frame.Read(x, y);
}

TRadChild* TView3D::SelectChildPaint3D(int32_t x, int32_t y)
{
  if (!FramebuffersAvailable || !Usable()) return nullptr;
  const int32_t w = ViewWidth(), h = ViewHeight();
  TPickFrame frame(*this, 0, w, h);
  if (!frame.Complete()) {
    // The box is modal: the context and the window's buffer are free while it shows.
    frame.Release();
    links_.feedback.ErrorBox(Format("OpenGL Error: %d", {int32_t(frame.Status())}));
    return nullptr;
  }
  Set3DOrthoProjection();
  camera_->UpdateMatrix();
  SceneModelView = ModelViewStack->GetMatrix();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glGetIntegerv(GL_VIEWPORT, passViewport_.data());
  std::vector<TRadChild*> drawn;
  auto drawPatient = [&](TQXPatient* patient) {
    for (int32_t i = patient->ChildCount() - 1; i >= 0; --i) {
      TRadChild* record = patient->Child(i);
      if (!record->visible()) continue;
      drawn.push_back(record);
      record->DrawOglSelection(uint32_t(drawn.size()));
    }
  };
  const std::vector<TQXPatient*> list = OpenPatientsInOrder(open_);
  for (auto p = list.rbegin(); p != list.rend(); ++p)
    if (*p != open_.CurrentPatient && (*p)->Visible) drawPatient(*p);
  if (open_.CurrentPatient && open_.CurrentPatient->Visible) drawPatient(open_.CurrentPatient);
  const uint32_t id = frame.Read(x, y);
  return id == 0 || id > drawn.size() ? nullptr : drawn[id - 1];
}
