// The view's OpenGL context: set-up, fixed state, activation and projection.

#include <QWidget>
#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/display3d/paint_box.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/view_frame.h"
#include "app/settings/settings_values.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "platform/gl/gl_surfaces.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"
#include "render/gl_shader_build.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitive_meshes.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

namespace {

constexpr const char* kShadersMissing =
    "Your graphics card does not support Shaders. Mesh rendering and GPU-based volume "
    "rendering is not available.";
constexpr const char* kNoStencilFormat =
    "No pixel format with a stencil buffer was offered; the 3D view draws into its own "
    "buffers without multisampling.";
constexpr const char* kNoMultisampling =
    "Multisampling is not available; the 3D view draws without it.";

class TSetupFailed : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A software rasteriser allocates and frees blocks of several megabytes at every frame.
// glibc gives the top of the heap back to the system as soon as that much lies free, so
// each frame then faults the same pages in again (a frame of a 250,000-triangle mesh
// took three times as long); the heap keeps 64 MB spare at its top instead.
void KeepHeapTopForFrames()
{
#ifdef __GLIBC__
  mallopt(M_TOP_PAD, 64 << 20);
#endif
}

// The 3D text font takes the face, size, styles and character set of the "3D View" font
// setting; an empty name or a size of 0 keeps the font's own.
void TakeFontSetting(TOpenGLFont3D& font, const TSettingsFont& setting)
{
  if (!setting.name.empty()) font.name = setting.name;
  if (setting.size != 0) font.size = setting.size;
  font.charSet = uint32_t(setting.charset);
  font.style = TFontStyles((setting.bold ? fsBold : 0) | (setting.italic ? fsItalic : 0));
}

}  // namespace

void TView3D::SetupOpenGL()
{
  KeepHeapTopForFrames();
  OpenGLReady = false;
  links_.feedback.Log("MainForm - Setup OpenGL");
  const TWaitCursor wait;
  OpenGLSetupPending = false;
  VolumeRenderEngine = vreSoftRay;
  links_.feedback.Log("MainForm - Setup OpenGL - Initialize");
  if (!GLLoadLibrary()) return;

  links_.feedback.Log("MainForm - Setup OpenGL - Choose dummy pixel format");
  links_.feedback.Log("MainForm - Setup OpenGL - Get dummy context");
  // The throw-away probe: without any context of a plain format there is no OpenGL.
  TGLPixelFormatInfo got;
  int32_t gotSamples = 0;
  GLProbeSurfaceFormat(1, got, gotSamples);
  links_.feedback.Log("MainForm - Setup OpenGL - Get proc addresses");
  if (got.colorBits == 0) {
    GLUnloadLibrary(false);
    return;
  }
  links_.feedback.Log("MainForm - Setup OpenGL - Proc addresses assigned");
  links_.feedback.Log("MainForm - Setup OpenGL - Done dummy context");

  try {
    std::array<bool, SampleCounts.size()> accepted{};
    for (size_t i = 0; i < SampleCounts.size(); ++i)
      accepted[i] = GLProbeSurfaceFormat(SampleCounts[i], got, gotSamples);

    if (!mainDC_) mainDC_ = GLCreateOffscreenSurface(1, 1);
    if (!mainDC_ || !GLSetPixelFormat(mainDC_)) throw TSetupFailed("pixel format");
    std::string error;
    mainRC_ = GLCreateContext(mainDC_, {GLVersionMajor, GLVersionMinor, GLCoreProfile}, nullptr,
                              error);
    if (!mainRC_) throw TSetupFailed(error);

    ActivateRenderingContextMain();
    struct TDeactivate {
      ~TDeactivate() { GLDeactivateContext(); }
    } deactivate;
    if (!glViewport) {  // a library loaded after the surface's last activation
      GLLoadEntryPoints();
      GLLoadExtensionEntryPoints();
    }
    ChooseSampleCount(accepted);

    OpenGLPropertiesRec info;
    bool poor = false;
    GetOpenGLInfoText(mainDC_, info, poor);
    numVersion_ = static_cast<int32_t>(info.numVersion);
    links_.feedback.Log("MainForm - Setup OpenGL - " + info.general + " " + info.special);
    links_.feedback.Log("MainForm - Setup OpenGL - " + info.details);
    links_.feedback.PostToConsole(info.general + " " + info.special, 0);
    links_.feedback.PostToConsole(info.details, poor ? 2 : 0);

    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, MaxViewportDims.data());
    BlendEquationAvailable = glBlendEquation != nullptr;

    links_.feedback.Log("MainForm - Setup OpenGL - Shaders Loading");
    if (!ModelViewStack) InitRenderFoundation();
    ShaderGammaCorrection = GeneralSettings.noSRGBFramebuffer;
    AssignShaderSources();
    const std::string shaderErrors = BuildShaderPrograms();
    if (!shaderErrors.empty()) {
      links_.feedback.PostToConsole(shaderErrors, 0);
      links_.feedback.Log("MainForm - Setup OpenGL - Shaders FAILED");
      links_.feedback.PostToConsole(kShadersMissing, 2);
    } else {
      TRawVolume::Load3DShaders();
    }

    OcclusionQueriesAvailable = glGenQueries != nullptr;
    if (!OcclusionQueriesAvailable)
      links_.feedback.Log("MainForm - Setup OpenGL - Occlusion Query FAILED");
    const TFramebufferCalls gl;
    FramebuffersAvailable = gl.Complete();
    if (FramebuffersAvailable)
      MainFramebuffer = TGLFramebuffer::Generate();
    else
      links_.feedback.Log("MainForm - Setup OpenGL - Frame Buffers FAILED");
    VertexBuffersAvailable = glBindBuffer && glGenBuffers;
    if (VertexBuffersAvailable)
      BuildPrimitiveMeshes();
    else
      links_.feedback.Log("MainForm - Setup OpenGL - VBO FAILED");

    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &Max3DTextureSize);
    links_.feedback.Log(
        Format("MainForm - Setup OpenGL - Max 3D Texture Size: %d", {Max3DTextureSize}));
    SetupCoreOpenGL();
    OpenGLReady = FramebuffersAvailable;
    if (!OpenGLReady) throw TSetupFailed("frame buffers");
  } catch (const std::exception&) {
    OpenGLReady = false;
    links_.feedback.Log("MainForm - Setup Main OpenGL - FAILED");
  }
  if (OpenGLReady) VolumeRenderEngine = vreGPURay;
}

void TView3D::ChooseSampleCount(std::array<bool, SampleCounts.size()> accepted)
{
  // The view's own buffers take no more samples than the context's render buffers do.
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  std::string supported;
  for (size_t i = 0; i < SampleCounts.size(); ++i) {
    accepted[i] = accepted[i] && SampleCounts[i] <= std::max(1, maxSamples);
    if (!accepted[i]) continue;
    if (!supported.empty()) supported += ", ";
    supported += std::to_string(SampleCounts[i]);
  }
  AntialiasingText = Format("Supported samples/pixel: %s.", {supported});
  // The view draws into its own frame buffer, so a missing stencil or multisampled
  // format only costs multisampling: fall back to one sample and say so.
  size_t chosen = 0;
  if (GeneralSettings.multisampleAntialiasing) {
    for (size_t i = 0; i < accepted.size(); ++i)
      if (accepted[i]) chosen = i;
    if (chosen == 0) links_.feedback.PostToConsole(kNoMultisampling, 0);
  } else if (!accepted[0]) {
    links_.feedback.PostToConsole(kNoStencilFormat, 0);
  }
  AntialiasingText += " " + Format("Active: %s.", {SampleCountNames[chosen]});
  ViewSampleCount = SampleCounts[chosen];
  MultisampleNote = AntialiasingText;
}

void TView3D::SetupCoreOpenGL()
{
  if (!ShaderGammaCorrection) glEnable(GL_FRAMEBUFFER_SRGB);
  TakeFontSetting(*font3D_, View3DSettings.font);
  font3D_->LoadFont(false);
  axisFont3D_->LoadFont(true);
  links_.feedback.Log("MainForm - Setup OpenGL - Font Loaded");
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPointSize(1.0f);
  glDisable(GL_PROGRAM_POINT_SIZE);
  // One shadow-map texture for the whole run: a second set-up (the ambient-occlusion
  // bake calls this again) keeps it rather than leaking a new name each time.
  // Bound once as the 2D texture it always is: GL makes the object at the first bind, and
  // the name is then a texture from its making rather than from the first lit mesh drawn.
  if (!ShadowMapTexture) {
    ShadowMapTexture = TGLTexture::Generate();
    glBindTexture(GL_TEXTURE_2D, ShadowMapTexture.Name());
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  ProjectionStack->LoadIdentity();
  ModelViewStack->LoadIdentity();
}

void TView3D::ActivateRenderingContextMain()
{
  GLActivateContext(mainDC_, mainRC_);
}

void TView3D::Rebuild3DFont()
{
  if (!mainRC_ || OpenGLSetupPending) return;
  ActivateRenderingContextMain();
  const TWaitCursor wait;
  TakeFontSetting(*font3D_, View3DSettings.font);
  font3D_->LoadFont(false);
  GLDeactivateContext();
}

void TView3D::Set3DOrthoProjection()
{
  if (!mainDC_ || OpenGLSetupPending) return;
  double aspect = 1.0;
  if (DrawingToView()) {
    const int32_t w = ViewWidth(), h = ViewHeight();
    glViewport(0, 0, w, h);
    aspect = double(w) / double(h);
  } else {
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    aspect = double(viewport[2]) / double(viewport[3]);
  }
  ProjectionStack->LoadIdentity();
  if (aspect > 1.0)
    ProjectionStack->Ortho(-Zoom3D * aspect, Zoom3D * aspect, -Zoom3D, Zoom3D, OrthoNearPlane,
                           OrthoFarPlane);
  else
    ProjectionStack->Ortho(-Zoom3D, Zoom3D, -Zoom3D / aspect, Zoom3D / aspect, OrthoNearPlane,
                           OrthoFarPlane);
}

bool TView3D::Usable() const
{
  return OpenGLReady && mainRC_;
}

int32_t TView3D::ViewWidth() const
{
  return std::max(1, paintBox_->width());
}

int32_t TView3D::ViewHeight() const
{
  return std::max(1, paintBox_->height());
}

uint32_t TView3D::TargetFramebuffer() const
{
  return offscreenTarget_ ? offscreenTarget_ : frame_->Name();
}

bool TView3D::DrawingToView() const
{
  return offscreenTarget_ == 0;
}

void TView3D::BindTarget()
{
  const TFramebufferCalls gl;
  const bool srgb = !ShaderGammaCorrection;
  if (DrawingToView()) frame_->Ensure(ViewWidth(), ViewHeight(), ViewSampleCount, srgb);
  gl.bindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
  // The shaders write linear colour then and the target encodes it; slice pictures, the
  // 2D display and picking switch the conversion off on this context.
  if (srgb) glEnable(GL_FRAMEBUFFER_SRGB);
}
