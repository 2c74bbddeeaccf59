#include "render/gl_framebuffer_calls.h"

namespace {

template <typename F>
F ResolveFramebufferCall(F extension, const char* coreName)
{
  if (extension) return extension;
  return reinterpret_cast<F>(GLGetProcAddress(coreName));
}

}  // namespace

TFramebufferCalls::TFramebufferCalls()
    : genFramebuffers(ResolveFramebufferCall(glGenFramebuffersEXT, "glGenFramebuffers")),
      deleteFramebuffers(ResolveFramebufferCall(glDeleteFramebuffersEXT, "glDeleteFramebuffers")),
      bindFramebuffer(ResolveFramebufferCall(glBindFramebufferEXT, "glBindFramebuffer")),
      checkStatus(ResolveFramebufferCall(glCheckFramebufferStatusEXT, "glCheckFramebufferStatus")),
      genRenderbuffers(ResolveFramebufferCall(glGenRenderbuffersEXT, "glGenRenderbuffers")),
      deleteRenderbuffers(ResolveFramebufferCall(glDeleteRenderbuffersEXT, "glDeleteRenderbuffers")),
      bindRenderbuffer(ResolveFramebufferCall(glBindRenderbufferEXT, "glBindRenderbuffer")),
      renderbufferStorage(ResolveFramebufferCall(glRenderbufferStorageEXT, "glRenderbufferStorage")),
      renderbufferStorageMultisample(
          ResolveFramebufferCall(glRenderbufferStorageMultisampleEXT, "glRenderbufferStorageMultisample")),
      framebufferRenderbuffer(ResolveFramebufferCall(glFramebufferRenderbufferEXT, "glFramebufferRenderbuffer")),
      framebufferTexture2D(ResolveFramebufferCall(glFramebufferTexture2DEXT, "glFramebufferTexture2D")),
      blitFramebuffer(ResolveFramebufferCall(glBlitFramebufferEXT, "glBlitFramebuffer"))
{}

bool TFramebufferCalls::Complete() const
{
  return genFramebuffers && deleteFramebuffers && bindFramebuffer && checkStatus &&
         genRenderbuffers && deleteRenderbuffers && bindRenderbuffer && renderbufferStorage &&
         framebufferRenderbuffer;
}

void TFramebufferCalls::MakeColourDepthRenderbuffers(GLuint (&buffers)[2], GLenum colour, GLsizei w,
                                                     GLsizei h, GLsizei samples) const
{
  genRenderbuffers(2, buffers);
  const GLenum formats[2] = {colour, GL_DEPTH24_STENCIL8};
  for (int i = 0; i < 2; ++i) {
    bindRenderbuffer(GL_RENDERBUFFER, buffers[i]);
    if (samples > 1)
      renderbufferStorageMultisample(GL_RENDERBUFFER, samples, formats[i], w, h);
    else
      renderbufferStorage(GL_RENDERBUFFER, formats[i], w, h);
  }
  bindRenderbuffer(GL_RENDERBUFFER, 0);
}

void TFramebufferCalls::AttachColourDepth(const GLuint (&buffers)[2]) const
{
  framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
}
