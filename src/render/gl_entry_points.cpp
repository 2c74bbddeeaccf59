#include "render/gl_entry_points.h"

#include <cstdint>

#include "framework/translation/resource_string.h"

#define GL_CORE(name, type) type name = nullptr;
#define GL_CORE_DIRECT(name, type) GL_CORE(name, type)
#define GL_EXTENSION(name, type) GL_CORE(name, type)
#include "render/gl_entry_point_list.h"
#undef GL_CORE
#undef GL_CORE_DIRECT
#undef GL_EXTENSION

PFNWGLGETPROCADDRESSPROC wglGetProcAddress = nullptr;
std::string GLLibraryName;
bool GLLibraryLoaded = false;
int32_t LastPixelFormat = 0;

namespace {

const ResourceString SOpenGLLibrary{"gl_entry_points.SOpenGLLibrary", "libGL.so.1"};

TGLProc ContextLookup(const char* name)
{
  return GLPlatform().ContextProcAddress(name);
}

template <typename T>
void Resolve(T& variable, TGLProc proc)
{
  variable = reinterpret_cast<T>(proc);
}

TGLProc DirectLookup(const char* name)
{
  return wglGetProcAddress ? wglGetProcAddress(name) : nullptr;
}

}  // namespace

TGLProc GLGetProcAddress(const char* name)
{
  const TGLProc proc = wglGetProcAddress ? wglGetProcAddress(name) : nullptr;
  const auto value = reinterpret_cast<intptr_t>(proc);
  const bool notFound = (value >= 0 && value <= 3) || value == -1;
  return notFound ? GLPlatform().LibraryExport(name) : proc;
}

bool GLLoadLibrary()
{
  if (GLLibraryLoaded) return true;
  GLUnloadLibrary(false);
  GLLibraryName = SOpenGLLibrary.str();
  if (!GLPlatform().LoadLibrary(GLLibraryName)) return false;
  GLLibraryLoaded = true;
  wglGetProcAddress = ContextLookup;
  return true;
}

void GLUnloadLibrary(bool freeLibrary)
{
  if (GLLibraryLoaded) {
    if (freeLibrary) GLPlatform().FreeLibrary();
    GLLibraryLoaded = false;
  }
  GLClearEntryPoints();
  GLClearExtensionEntryPoints();
  LastPixelFormat = 0;
}

void GLLoadEntryPoints()
{
  if (!GLLibraryLoaded) return;
  wglGetProcAddress = ContextLookup;
#define GL_CORE(name, type) Resolve(name, GLGetProcAddress(#name));
#define GL_CORE_DIRECT(name, type) Resolve(name, DirectLookup(#name));
#define GL_EXTENSION(name, type)
#include "render/gl_entry_point_list.h"
#undef GL_CORE
#undef GL_CORE_DIRECT
#undef GL_EXTENSION
}

void GLLoadExtensionEntryPoints()
{
#define GL_CORE(name, type)
#define GL_CORE_DIRECT(name, type)
#define GL_EXTENSION(name, type) Resolve(name, DirectLookup(#name));
#include "render/gl_entry_point_list.h"
#undef GL_CORE
#undef GL_CORE_DIRECT
#undef GL_EXTENSION
}

void GLClearEntryPoints()
{
  wglGetProcAddress = nullptr;
#define GL_CORE(name, type) name = nullptr;
#define GL_CORE_DIRECT(name, type) GL_CORE(name, type)
#define GL_EXTENSION(name, type)
#include "render/gl_entry_point_list.h"
#undef GL_CORE
#undef GL_CORE_DIRECT
#undef GL_EXTENSION
}

void GLClearExtensionEntryPoints()
{
#define GL_CORE(name, type)
#define GL_CORE_DIRECT(name, type)
#define GL_EXTENSION(name, type) name = nullptr;
#include "render/gl_entry_point_list.h"
#undef GL_CORE
#undef GL_CORE_DIRECT
#undef GL_EXTENSION
}
