// A slice's 2D picture as its window shows it, drawn with the view's context into a
// frame buffer of its own.

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/view_frame.h"
#include "framework/text/format_settings.h"
#include "platform/bitmap.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"
#include "render/matrix_stack.h"
#include "render/primitives/manipulators.h"
#include "render/shader_programs.h"
#include "volume/slices/vol_slice.h"

namespace {

// The frame buffer and its two render buffers, freed and the context's state restored
// on every way out.
class TSliceTarget {
public:
  // The bindings and switches are read before anything is made, because making and binding the
  // buffers replaces them. The format depends on who applies gamma: with ShaderGammaCorrection
  // off, an sRGB buffer lets OpenGL encode the colours as they are written.
  TSliceTarget(const TFramebufferCalls& gl, int32_t w, int32_t h, int32_t samples) : gl_(gl)
  {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetBooleanv(GL_DEPTH_TEST, &depthTest_);
    glGetBooleanv(GL_CULL_FACE, &cullFace_);
    const GLenum colour = ShaderGammaCorrection ? GL_RGBA8 : GL_SRGB8_ALPHA8;
    gl.MakeColourDepthRenderbuffers(buffers_, colour, w, h, samples);
    gl.genFramebuffers(1, &framebuffer_);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.AttachColourDepth(buffers_);
  }
  ~TSliceTarget()
  {
    gl_.bindFramebuffer(GL_FRAMEBUFFER, GLuint(previous_));
    gl_.deleteFramebuffers(1, &framebuffer_);
    gl_.deleteRenderbuffers(2, buffers_);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    // GetSlicePicture turns both switches off, so only one that was on at the start needs turning
    // on again.
    if (depthTest_) glEnable(GL_DEPTH_TEST);
    if (cullFace_) glEnable(GL_CULL_FACE);
    if (!ShaderGammaCorrection) glDisable(GL_FRAMEBUFFER_SRGB);
    // The context is let go last, since every call above needs it current.
    GLDeactivateContext();
  }
  TSliceTarget(const TSliceTarget&) = delete;
  TSliceTarget& operator=(const TSliceTarget&) = delete;
  GLuint Name() const { return framebuffer_; }

private:
  const TFramebufferCalls& gl_;
  GLint previous_ = 0;
  GLint viewport_[4] = {0, 0, 0, 0};
  GLboolean depthTest_ = GL_FALSE, cullFace_ = GL_FALSE;
  GLuint framebuffer_ = 0;
  GLuint buffers_[2] = {0, 0};
};

// Keeps the caller's projection and model-view matrices while the slice loads its own, and pops
// them in the reverse order of the pushes, also on an early exit.
class TStackScope {
public:
  TStackScope()
  {
    ProjectionStack->PushMatrix();
    ModelViewStack->PushMatrix();
  }
  ~TStackScope()
  {
    ModelViewStack->PopMatrix();
    ProjectionStack->PopMatrix();
  }
  TStackScope(const TStackScope&) = delete;
  TStackScope& operator=(const TStackScope&) = delete;
};

}  // namespace

bool TView3D::GetSlicePicture(TVolSlice& slice, double ox, double oy, double zoom, int32_t w,
                              int32_t h, Bitmap& picture)
{
  if (!FramebuffersAvailable || !Usable() || w <= 0 || h <= 0) return false;
  ActivateRenderingContextMain();
  const TFramebufferCalls gl;
  const int32_t samples = ViewSampleCount > 1 && gl.Multisampling() ? ViewSampleCount : 0;
  // The pixels are held outside the block below, so they outlive the frame buffer they are read
  // from.
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  uint32_t status = 0;
  {
    // The block ends the target's life, and with it the use of the context, before an error box
    // opens or the bitmap is built.
    const TSliceTarget target(gl, w, h, samples);
    status = gl.checkStatus(GL_FRAMEBUFFER);
    // A size the buffers cannot hold leaves its error behind; it is told here instead.
    while (glGetError() != GL_NO_ERROR) {}
    if (status == GL_FRAMEBUFFER_COMPLETE) {
      glViewport(0, 0, w, h);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      if (!ShaderGammaCorrection) glEnable(GL_FRAMEBUFFER_SRGB);
      const TStackScope stacks;
      ProjectionStack->LoadIdentity();
      // The zoom is a percentage of scene units per pixel: with ox 10, w 400 and zoom 50 the
      // picture spans 10 to 210. Bottom is given the larger y, so y grows downwards as in a
      // window.
      ProjectionStack->Ortho(ox, ox + w * zoom / 100, oy + h * zoom / 100, oy, -100, 100);
      ModelViewStack->LoadIdentity();
      const tagRGBTRIPLE back = slice.backColor;
      glClearColor(back.rgbtRed / 255.0f, back.rgbtGreen / 255.0f, back.rgbtBlue / 255.0f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      GLDrawBackground(0, 0, back, back, back);
      slice.DrawOgl2D(true);
      ReadFramebufferPixels(target.Name(), w, h, samples > 1, !ShaderGammaCorrection, pixels.data(),
                            status);
    }
  }
  // Nothing was drawn on an incomplete frame buffer, so picture is left untouched and the caller
  // gets false.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    links_.feedback.ErrorBox(Format("OpenGL Error: %d", {int32_t(status)}));
    return false;
  }
  PixelsToBitmap(pixels, w, h, picture);
  return true;
}
