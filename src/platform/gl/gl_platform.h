#pragma once
// The window-system side of OpenGL: loading the library, resolving entry points
// through the current context's own lookup, making a surface/context pair
// current, and describing a surface's pixel format. The rendering code talks
// only to this interface; the installed implementation runs on Qt, tests may
// install a fake.

#include <cstdint>
#include <string>

// Opaque handles: a drawable surface (window or off-screen) and a rendering context.
struct TGLSurface;
struct TGLContext;
using HDC = TGLSurface*;
using HGLRC = TGLContext*;

using TGLProc = void (*)();

// What a surface's pixel format offers.
struct TGLPixelFormatInfo {
  bool rgba = true;
  int32_t colorBits = 0;
  int32_t alphaBits = 0;
  int32_t depthBits = 0;
  int32_t accumBits = 0;
  int32_t stencilBits = 0;

  bool operator==(const TGLPixelFormatInfo&) const = default;
};

class TGLPlatform {
public:
  virtual ~TGLPlatform() = default;

  // Loads the OpenGL library of this name; false when it cannot be loaded.
  virtual bool LoadLibrary(const std::string& name) = 0;
  // Releases the library loaded by LoadLibrary.
  virtual void FreeLibrary() = 0;
  // The library's own export of name, or null.
  virtual TGLProc LibraryExport(const char* name) = 0;
  // The current context's lookup of name: null when the context does not offer
  // it (a compatibility-only call on a core profile, a missing extension).
  virtual TGLProc ContextProcAddress(const char* name) = 0;

  // Makes the pair current for the calling thread; (nullptr, nullptr) releases.
  virtual bool MakeCurrent(HDC dc, HGLRC rc) = 0;
  virtual HDC CurrentDC() = 0;
  virtual HGLRC CurrentContext() = 0;
  virtual bool DeleteContext(HGLRC rc) = 0;

  // Index of the surface's pixel format, 0 when none; equal formats give equal indices.
  virtual int32_t PixelFormat(HDC dc) = 0;
  virtual bool DescribePixelFormat(HDC dc, TGLPixelFormatInfo& info) = 0;
  // Chooses a format with at least these properties for the surface; false when none fits.
  virtual bool ChooseAndSetPixelFormat(HDC dc, const TGLPixelFormatInfo& wanted) = 0;
};

// The installed platform (the Qt one unless a test installed another).
TGLPlatform& GLPlatform();
// Installs a platform; nullptr restores the Qt one. The caller keeps ownership.
void InstallGLPlatform(TGLPlatform* platform);
