#pragma once
// A scripted stand-in for the window-system side of OpenGL: records calls and
// answers lookups from tables the test fills.

#include <map>
#include <string>

#include "platform/gl/gl_platform.h"

class TFakeGLPlatform : public TGLPlatform {
public:
  bool LoadLibrary(const std::string&) override
  {
    ++loads;
    return loadSucceeds;
  }
  void FreeLibrary() override { ++frees; }
  TGLProc LibraryExport(const char* name) override
  {
    auto it = exports.find(name);
    return it == exports.end() ? nullptr : it->second;
  }
  TGLProc ContextProcAddress(const char* name) override
  {
    ++lookups;
    auto it = contextProcs.find(name);
    return it == contextProcs.end() ? nullptr : it->second;
  }
  bool MakeCurrent(HDC dc, HGLRC rc) override
  {
    ++makeCurrentCalls;
    if (!makeCurrentSucceeds) return false;
    currentDC = dc;
    currentRC = rc;
    return true;
  }
  HDC CurrentDC() override { return currentDC; }
  HGLRC CurrentContext() override { return currentRC; }
  bool DeleteContext(HGLRC) override
  {
    ++deletes;
    return deleteSucceeds;
  }
  int32_t PixelFormat(HDC dc) override
  {
    auto it = formats.find(dc);
    return it == formats.end() ? 0 : it->second;
  }
  bool DescribePixelFormat(HDC, TGLPixelFormatInfo& info) override
  {
    info = described;
    return true;
  }
  bool ChooseAndSetPixelFormat(HDC, const TGLPixelFormatInfo& wanted) override
  {
    chosen = wanted;
    return true;
  }

  bool loadSucceeds = true, makeCurrentSucceeds = true, deleteSucceeds = true;
  int loads = 0, frees = 0, lookups = 0, makeCurrentCalls = 0, deletes = 0;
  HDC currentDC = nullptr;
  HGLRC currentRC = nullptr;
  std::map<std::string, TGLProc> exports, contextProcs;
  std::map<HDC, int32_t> formats;
  TGLPixelFormatInfo described, chosen;
};

// Distinct non-null handles for tests; never dereferenced.
inline HDC FakeDC(int i)
{
  return reinterpret_cast<HDC>(0x1000 * i);
}
inline HGLRC FakeRC(int i)
{
  return reinterpret_cast<HGLRC>(0x1000 * i + 8);
}
