// Pictures of the 3D scene at any size, drawn into a frame buffer of their own.

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/view_frame.h"
#include "framework/text/format_settings.h"
#include "platform/bitmap.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"
#include "render/shader_programs.h"

namespace {

constexpr int32_t kOffscreenRenderMode = 7168;

// Points the passes at an off-screen frame buffer for the scope.
class TOffscreenTargetScope {
public:
  TOffscreenTargetScope(uint32_t& target, uint32_t framebuffer) : target_(target)
  {
    target_ = framebuffer;
  }
  // Sets 0 rather than the earlier value, so these scopes must not be nested.
  ~TOffscreenTargetScope() { target_ = 0; }
  TOffscreenTargetScope(const TOffscreenTargetScope&) = delete;
  TOffscreenTargetScope& operator=(const TOffscreenTargetScope&) = delete;

private:
  uint32_t& target_;
};

}  // namespace

// Draws into temporary renderbuffers attached to MainFramebuffer and copies the pixels to aBit,
// which is left alone when the result is false. A size of 0 by 0 means that of the current
// viewport.
bool TView3D::GetOpenGL3D_OffScreen(Bitmap& aBit, int32_t xsize, int32_t ysize, bool keepAlpha)
{
  if (!FramebuffersAvailable || !Usable()) return false;
  ActivateRenderingContextMain();
  BindTarget();
  Set3DOrthoProjection();
  GLint viewport[4] = {0, 0, 0, 0};
  // Read before the passes change it; release puts this viewport back.
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (xsize == 0 && ysize == 0) {
    xsize = viewport[2];
    ysize = viewport[3];
  }
  const TFramebufferCalls gl;
  // When the shaders do no gamma correction, the colour buffer takes an sRGB format instead, and
  // the read-back is told so.
  const bool srgb = !ShaderGammaCorrection;
  const bool multisampled = ViewSampleCount > 1 && gl.Multisampling();
  GLuint buffers[2] = {0, 0};
  gl.MakeColourDepthRenderbuffers(buffers, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, xsize, ysize,
                                  multisampled ? ViewSampleCount : 1);
  gl.bindFramebuffer(GL_FRAMEBUFFER, MainFramebuffer.Name());
  gl.AttachColourDepth(buffers);
  // Every way out from here on must call this once. The order matters: detaching acts on the bound
  // frame buffer, so MainFramebuffer is bound first, and the context goes last because the calls
  // before it need it.
  auto release = [&] {
    gl.bindFramebuffer(GL_FRAMEBUFFER, MainFramebuffer.Name());
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.deleteRenderbuffers(2, buffers);
    gl.bindFramebuffer(GL_FRAMEBUFFER, frame_->Name());
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    GLDeactivateContext();
  };
  const GLenum status = gl.checkStatus(GL_FRAMEBUFFER);
  // Also stops zero or negative sizes before they are cast to size_t for the pixel buffer.
  if (status != GL_FRAMEBUFFER_COMPLETE || xsize <= 0 || ysize <= 0) {
    release();
    links_.feedback.ErrorBox(Format("OpenGL Error: %d", {int32_t(status)}));
    return false;
  }

  // Widened before multiplying, so a large picture does not overflow 32 bits.
  std::vector<uint32_t> pixels(size_t(xsize) * size_t(ysize));
  bool read = false;
  uint32_t resolveStatus = 0;
  try {
    // Ends with the try block, so the passes point at the view's own target again before release
    // runs, even after an exception.
    const TOffscreenTargetScope target(offscreenTarget_, MainFramebuffer.Name());
    glViewport(0, 0, xsize, ysize);
    // The whole series at once, so that refining drawing is finished; none of these
    // passes presents anything to the view.
    RepaintOpenGL(kOffscreenRenderMode);
    while (ProgressivePassesLeft > 0) FullRepaint3D(kOffscreenRenderMode);
    gl.bindFramebuffer(GL_FRAMEBUFFER, MainFramebuffer.Name());
    read = ReadFramebufferPixels(MainFramebuffer.Name(), xsize, ysize, multisampled, srgb, pixels.data(),
                                 resolveStatus);
  } catch (...) {
    release();
    throw;
  }
  // Reporting an error and filling the bitmap need no context, as the pixels are in plain memory
  // by now.
  release();
  if (!read) {
    links_.feedback.ErrorBox(Format("OpenGL Error: %d", {int32_t(resolveStatus)}));
    return false;
  }
  PixelsToBitmap(pixels, xsize, ysize, aBit, keepAlpha);
  return true;
}
