#pragma once
// Creation of OpenGL surfaces and rendering contexts: a window's surface for
// on-screen views, an off-screen surface drawing into a frame-buffer object
// for off-screen work and tests.

#include <cstdint>
#include <string>

#include "platform/gl/gl_platform.h"


struct TGLContextRequest {
  int32_t majorVersion = 3;
  int32_t minorVersion = 3;
  bool coreProfile = true;
};

// Off-screen surface of width x height pixels. Whenever it is made current its
// frame-buffer object (RGBA 8 bits per channel, 24 depth and 8 stencil bits)
// is bound, so drawing and glReadPixels work on it like on a window.
HDC GLCreateOffscreenSurface(int32_t width, int32_t height);
// Frees a surface made by GLCreateOffscreenSurface (its frame-buffer object too).
void GLFreeSurface(HDC dc);

// A context of the requested version and profile for the surface, sharing
// objects with shareWith when that is not null; null with a reason on failure.
HGLRC GLCreateContext(HDC dc, const TGLContextRequest& request, HGLRC shareWith,
                      std::string& error);
// Whether the driver offers a surface format of at least `samples` samples per pixel
// (1: no multisampling) with a stencil buffer, 24 depth and 8 alpha bits: a context is
// made on a surface of that format and its actual format is read back into got and
// gotSamples. False when no such context can be made or the format falls short.
bool GLProbeSurfaceFormat(int32_t samples, TGLPixelFormatInfo& got, int32_t& gotSamples);
