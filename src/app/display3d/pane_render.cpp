// Work of other windows and commands drawn by the main rendering context into render
// buffers of their own on the main frame buffer: the histogram window's panes and the
// ambient-occlusion bake.

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/view_frame.h"
#include "platform/bitmap.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"
#include "render/gl_names.h"
#include "render/matrix_stack.h"
#include "render/shader_programs.h"

// Runs work with the main context active, temporary colour and depth buffers attached to the main
// frame buffer and the viewport set to w x h. Returns false without calling work when the view
// cannot draw, a size is not positive or the frame buffer is incomplete. An exception from work
// passes on to the caller after the clean-up.
bool TView3D::OnOffscreenTarget(int32_t w, int32_t h, bool srgb, bool picking,
                                const std::function<void()>& work)
{
  if (!FramebuffersAvailable || !Usable() || w <= 0 || h <= 0) return false;
  ActivateRenderingContextMain();
  const TFramebufferCalls gl;
  // The view's matrices and fixed state come back afterwards.
  const TMatrix4d projection = ProjectionStack->GetMatrix(),
                  modelView = ModelViewStack->GetMatrix();
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLuint buffers[2] = {0, 0};
  gl.MakeColourDepthRenderbuffers(buffers, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 1);
  TGLRenderbuffer colour = TGLRenderbuffer::Adopt(buffers[0]);
  TGLRenderbuffer depth = TGLRenderbuffer::Adopt(buffers[1]);
  gl.bindFramebuffer(GL_FRAMEBUFFER, MainFramebuffer.Name());
  gl.AttachColourDepth(buffers);
  if (srgb)
    glEnable(GL_FRAMEBUFFER_SRGB);
  else
    glDisable(GL_FRAMEBUFFER_SRGB);
  // A multisampled edge would mix two identifier colours into a third code that belongs to
  // neither.
  if (picking) glDisable(GL_MULTISAMPLE);
  auto release = [&] {
    // The main frame buffer is bound again first, because work may have left another one bound and
    // the detaching below acts on the bound one. All of this needs the context, so it is
    // deactivated last.
    gl.bindFramebuffer(GL_FRAMEBUFFER, MainFramebuffer.Name());
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    colour.Reset();
    depth.Reset();
    gl.bindFramebuffer(GL_FRAMEBUFFER, frame_->Name());
    glEnable(GL_MULTISAMPLE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    ProjectionStack->LoadMatrix(projection);
    ModelViewStack->LoadMatrix(modelView);
    // The hardware converts to sRGB on writing only when the shaders do not already do it.
    if (!ShaderGammaCorrection)
      glEnable(GL_FRAMEBUFFER_SRGB);
    else
      glDisable(GL_FRAMEBUFFER_SRGB);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    GLDeactivateContext();
  };
  if (gl.checkStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    release();
    return false;
  }
  try {
    glViewport(0, 0, w, h);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    work();
  } catch (...) {
    release();
    throw;
  }
  release();
  return true;
}

bool TView3D::RenderPane(int32_t w, int32_t h, bool picking, const std::function<void()>& draw,
                         Bitmap& picture)
{
  const bool srgb = !picking && !ShaderGammaCorrection;
  std::vector<uint32_t> pixels;
  const bool drawn = OnOffscreenTarget(w, h, srgb, picking, [&] {
    // Allocated inside the callback, so w and h are known to be positive here and a refused call
    // allocates nothing.
    pixels.resize(size_t(w) * size_t(h));
    draw();
    uint32_t status = 0;
    ReadFramebufferPixels(MainFramebuffer.Name(), w, h, false, srgb, pixels.data(), status);
  });
  // On failure the caller's picture stays as it was.
  if (drawn) PixelsToBitmap(pixels, w, h, picture);
  return drawn;
}

bool TView3D::RunOffscreen(int32_t w, int32_t h, const std::function<void()>& work)
{
  // Passing true for picking only keeps the target single-sampled here; it does not switch the
  // draw pass to picking colours.
  return OnOffscreenTarget(w, h, false, true, work);
}
