/*
 * Keeps one shadow map's storage and frame buffer ready between passes and tells whether the map
 * still holds a known drawing. Bind makes storage when the size or method differs from the last
 * made, then attaches the map. After drawing, Drew stores the contents under a new number from a
 * counter that all targets share, and Holds compares both number and contents. Drew and Forget on
 * one target move the counter, which outdates the records of the others.
 */
#include "app/display3d/shadow_target.h"

#include <utility>

#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"

namespace {

// Drawings into a shadow map by any target: every view shares the one map texture.
uint64_t& MapDrawings()
{
  static uint64_t drawings = 0;
  return drawings;
}

}  // namespace

bool TShadowTarget::Holds(const TShadowMapContents& contents) const
{
  // If this target drew as number 5 and another then drew as 6, 5 no longer equals the counter and
  // the map must be drawn again, even for equal contents. Zero is ruled out because a new target
  // and an untouched counter would otherwise match.
  return drawing_ != 0 && drawing_ == MapDrawings() && drawn_ == contents;
}

void TShadowTarget::Drew(TShadowMapContents contents)
{
  drawn_ = std::move(contents);
  drawing_ = ++MapDrawings();
}

void TShadowTarget::Forget()
{
  drawn_ = {};
  drawing_ = 0;
  ++MapDrawings();
}

void TShadowTarget::Release()
{
  framebuffer_.Reset();
  depth_.Reset();
  size_ = 0;
  Forget();
}

void TShadowTarget::MakeStorage(uint32_t shadowMap, int32_t size, bool variance)
{
  // New storage has undefined contents, so any record of the old drawing must go first.
  Forget();
  const TFramebufferCalls gl;
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  if (variance) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, size, size, 0, GL_RG, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (!depth_) depth_ = TGLRenderbuffer::Generate();
    gl.bindRenderbuffer(GL_RENDERBUFFER, depth_.Name());
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    depth_.Reset();
  }
  const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glBindTexture(GL_TEXTURE_2D, 0);
  size_ = size;
  variance_ = variance;
}

bool TShadowTarget::Attach(uint32_t shadowMap, bool variance)
{
  const TFramebufferCalls gl;
  gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Name());
  // The attachment point used by the other method is emptied first, so a change of method leaves
  // no old attachment behind.
  gl.framebufferTexture2D(GL_FRAMEBUFFER, variance ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0,
                          GL_TEXTURE_2D, 0, 0);
  gl.framebufferTexture2D(GL_FRAMEBUFFER, variance ? GL_COLOR_ATTACHMENT0 : GL_DEPTH_ATTACHMENT,
                          GL_TEXTURE_2D, shadowMap, 0);
  if (variance)
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.Name());
  return gl.checkStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool TShadowTarget::Bind(uint32_t shadowMap, int32_t size, bool variance)
{
  if (!framebuffer_) {
    framebuffer_ = TGLFramebuffer::Generate();
    // Size 0 differs from any real size, so the test below makes storage for the new frame buffer.
    size_ = 0;
  }
  if (size_ != size || variance_ != variance) MakeStorage(shadowMap, size, variance);
  if (Attach(shadowMap, variance)) return true;
  // A map made anew under a name given back has no storage yet.
  MakeStorage(shadowMap, size, variance);
  return Attach(shadowMap, variance);
}
