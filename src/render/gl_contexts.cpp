#include "render/gl_contexts.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

#include "framework/translation/resource_string.h"
#include "render/gl_entry_points.h"
#include "render/gl_names.h"

int32_t ActivationCount = 0;

namespace {

const ResourceString SContextInOtherThread{"gl_contexts.SContextInOtherThread",
                                           "Rendering context already active in another thread."};
const ResourceString SMakeCurrentFailed{"gl_contexts.SMakeCurrentFailed", "wglMakeCurrent failed"};
const ResourceString SContextStillInUse{
    "gl_contexts.SContextStillInUse",
    "Cannot delete rendering context. It is still in use by another thread."};
const ResourceString SDeleteContextFailed{"gl_contexts.SDeleteContextFailed",
                                          "wglDeleteContext failed"};

std::mutex& RegistryLock()
{
  static std::mutex lock;
  return lock;
}

std::vector<HGLRC>& ActiveContexts()
{
  static std::vector<HGLRC> contexts;
  return contexts;
}

bool InRegistry(HGLRC rc)
{
  const auto& list = ActiveContexts();
  return std::find(list.begin(), list.end(), rc) != list.end();
}

[[noreturn]] void Fail(const char* text, int line)
{
  throw EOpenGLAssertion(std::string(text) + " (gl_contexts.cpp, line " + std::to_string(line) +
                         ")");
}

#define GL_ASSERT(condition, text) \
  if (!(condition)) Fail(text, __LINE__)

}  // namespace

bool GLSetPixelFormat(HDC dc)
{
  TGLPixelFormatInfo wanted;
  wanted.rgba = true;
  wanted.colorBits = 32;
  wanted.alphaBits = 8;
  wanted.depthBits = 24;
  wanted.stencilBits = 8;
  return GLPlatform().ChooseAndSetPixelFormat(dc, wanted);
}

void GLActivateContext(HDC dc, HGLRC rc)
{
  GL_ASSERT(dc != nullptr, "DC must not be 0");
  GL_ASSERT(rc != nullptr, "RC must not be 0");
  TGLPlatform& platform = GLPlatform();
  if (ActivationCount > 0) {
    GL_ASSERT(platform.CurrentDC() == dc && platform.CurrentContext() == rc,
              "Incoherent DC/RC pair.");
    if (ActivationCount == INT32_MAX) throw std::overflow_error("Activation count overflow");
    ++ActivationCount;
    return;
  }
  {
    std::lock_guard<std::mutex> guard(RegistryLock());
    if (InRegistry(rc)) throw EOpenGLException(SContextInOtherThread);
    if (!platform.MakeCurrent(dc, rc)) throw EOpenGLException(SMakeCurrentFailed);
    ActiveContexts().push_back(rc);
  }
  GLNamesContextCurrent(rc);
  ++ActivationCount;
  const int32_t format = platform.PixelFormat(dc);
  if (format != LastPixelFormat) {
    GLLoadEntryPoints();
    GLLoadExtensionEntryPoints();
    LastPixelFormat = format;
  }
}

void GLDeactivateContext()
{
  GL_ASSERT(ActivationCount >= 1, "Unbalanced deactivation.");
  --ActivationCount;
  if (ActivationCount > 0) return;
  TGLPlatform& platform = GLPlatform();
  std::lock_guard<std::mutex> guard(RegistryLock());
  auto& list = ActiveContexts();
  const HGLRC current = platform.CurrentContext();
  list.erase(std::remove(list.begin(), list.end(), current), list.end());
  GLNamesContextCurrent(nullptr);
  if (!platform.MakeCurrent(nullptr, nullptr)) throw EOpenGLException(SMakeCurrentFailed);
}

void GLDestroyContext(HGLRC rc)
{
  GL_ASSERT(ActivationCount == 0, "Active contexts cannot be deleted.");
  std::lock_guard<std::mutex> guard(RegistryLock());
  if (InRegistry(rc)) throw EOpenGLException(SContextStillInUse);
  if (!GLPlatform().DeleteContext(rc)) throw EOpenGLException(SDeleteContextFailed);
  GLForgetContextNames(rc);
}
