/*
 * Manages an off-screen OpenGL frame buffer and brings its pixels back as a picture. Ensure builds
 * the buffers for a size and format, ReadFramebufferPixels copies the colours into memory, and
 * PixelsToBitmap turns the rows over for a bitmap. The reader takes a frame buffer name, not the
 * frame object, so its caller must pass the size, multisampling and encoding that match that name.
 */
#include "app/display3d/view_frame.h"

#include "platform/bitmap.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"

TView3DFrame::~TView3DFrame() = default;

void TView3DFrame::Release()
{
  framebuffer_.Reset();
  colour_.Reset();
  depth_.Reset();
  width_ = height_ = samples_ = 0;
  srgb_ = false;
}

bool TView3DFrame::Ensure(int32_t width, int32_t height, int32_t samples, bool srgb)
{
  if (framebuffer_ && width == width_ && height == height_ && samples == samples_ && srgb == srgb_)
    return true;
  // The old buffers go before anything is checked, so a failed call leaves no earlier frame to
  // fall back on. A zero or negative size ends here too.
  Release();
  const TFramebufferCalls gl;
  if (!gl.Complete() || width <= 0 || height <= 0) return false;
  const bool multisampled = samples > 1 && gl.Multisampling();
  GLuint buffers[2] = {0, 0};
  gl.MakeColourDepthRenderbuffers(buffers, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height,
                                  multisampled ? samples : 1);
  // The raw names get their owners before the completeness check, so Release on the failure path
  // covers them.
  colour_ = TGLRenderbuffer::Adopt(buffers[0]);
  depth_ = TGLRenderbuffer::Adopt(buffers[1]);
  framebuffer_ = TGLFramebuffer::Generate();
  gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Name());
  gl.AttachColourDepth(buffers);
  const bool complete = gl.checkStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) {
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = multisampled ? samples : 1;
  srgb_ = srgb;
  return true;
}

bool ReadFramebufferPixels(uint32_t source, int32_t width, int32_t height, bool multisampled,
                           bool srgb, uint32_t* pixels, uint32_t& glStatus)
{
  const TFramebufferCalls gl;
  GLuint resolve = 0, resolveColour = 0;
  // glReadPixels cannot read a multisampled frame buffer, so the samples are first blitted into a
  // temporary single-sampled one.
  if (multisampled) {
    gl.genRenderbuffers(1, &resolveColour);
    gl.bindRenderbuffer(GL_RENDERBUFFER, resolveColour);
    gl.renderbufferStorage(GL_RENDERBUFFER, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.genFramebuffers(1, &resolve);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve);
    gl.framebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               resolveColour);
    glStatus = gl.checkStatus(GL_DRAW_FRAMEBUFFER);
    if (glStatus != GL_FRAMEBUFFER_COMPLETE) {
      gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
      gl.deleteRenderbuffers(1, &resolveColour);
      gl.deleteFramebuffers(1, &resolve);
      return false;
    }
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, source);
    // The resolve decodes the samples, averages them and encodes the result.
    if (srgb) glEnable(GL_FRAMEBUFFER_SRGB);
    gl.blitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER sets the read and the draw binding together, so the read below takes the
    // resolved pixels and no longer the source.
    gl.bindFramebuffer(GL_FRAMEBUFFER, resolve);
  } else {
    gl.bindFramebuffer(GL_FRAMEBUFFER, source);
  }
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // Rows are written without padding; an alignment of 8 would add 4 bytes to each row of odd
  // width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  if (multisampled) {
    // The source is bound again before the temporary frame buffer is deleted, since deleting a
    // bound one would set the binding to 0.
    gl.bindFramebuffer(GL_FRAMEBUFFER, source);
    gl.deleteRenderbuffers(1, &resolveColour);
    gl.deleteFramebuffers(1, &resolve);
  }
  glStatus = GL_FRAMEBUFFER_COMPLETE;
  return true;
}

void PixelsToBitmap(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                    Bitmap& picture, bool keepAlpha)
{
  picture.SetSize(width, height);
  const uint32_t alphaMask = keepAlpha ? 0u : 0xFF000000u;
  for (int32_t row = 0; row < height; ++row) {
    uint32_t* line = picture.ScanLine(height - 1 - row);
    const uint32_t* source = pixels.data() + size_t(row) * size_t(width);
    for (int32_t x = 0; x < width; ++x) line[x] = source[x] | alphaMask;
  }
}
