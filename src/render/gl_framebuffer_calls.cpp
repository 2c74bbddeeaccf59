#include "render/gl_framebuffer_calls.h"

namespace {

template <typename F>
F Resolve(F extension, const char* coreName)
{
  if (extension) return extension;
  return reinterpret_cast<F>(GLGetProcAddress(coreName));
}

}  // namespace

TFramebufferCalls::TFramebufferCalls()
    : genFramebuffers(Resolve(glGenFramebuffersEXT, "glGenFramebuffers")),
      deleteFramebuffers(Resolve(glDeleteFramebuffersEXT, "glDeleteFramebuffers")),
      bindFramebuffer(Resolve(glBindFramebufferEXT, "glBindFramebuffer")),
      checkStatus(Resolve(glCheckFramebufferStatusEXT, "glCheckFramebufferStatus")),
      genRenderbuffers(Resolve(glGenRenderbuffersEXT, "glGenRenderbuffers")),
      deleteRenderbuffers(Resolve(glDeleteRenderbuffersEXT, "glDeleteRenderbuffers")),
      bindRenderbuffer(Resolve(glBindRenderbufferEXT, "glBindRenderbuffer")),
      renderbufferStorage(Resolve(glRenderbufferStorageEXT, "glRenderbufferStorage")),
      renderbufferStorageMultisample(
          Resolve(glRenderbufferStorageMultisampleEXT, "glRenderbufferStorageMultisample")),
      framebufferRenderbuffer(Resolve(glFramebufferRenderbufferEXT, "glFramebufferRenderbuffer")),
      framebufferTexture2D(Resolve(glFramebufferTexture2DEXT, "glFramebufferTexture2D")),
      blitFramebuffer(Resolve(glBlitFramebufferEXT, "glBlitFramebuffer"))
{}

bool TFramebufferCalls::Complete() const
{
  return genFramebuffers && deleteFramebuffers && bindFramebuffer && checkStatus &&
         genRenderbuffers && deleteRenderbuffers && bindRenderbuffer && renderbufferStorage &&
         framebufferRenderbuffer;
}
