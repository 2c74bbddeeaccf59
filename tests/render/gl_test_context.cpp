/*
 * Brings up the shared OpenGL fixture in a fixed order: foundation, library, surface, context,
 * activation, viewport. Each step needs the ones before it, so the first failure throws with its
 * reason, and tear-down undoes the steps in reverse.
 */
#include "gl_test_context.h"

#include <stdexcept>

#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

void StopSetUp(const std::string& reason)
{
  throw std::runtime_error(reason);
}

void GLTest::SetUp()
{
  InitRenderFoundation();
  if (!GLLoadLibrary()) StopSetUp("the OpenGL library could not be loaded");
  dc = GLCreateOffscreenSurface(kWidth, kHeight);
  if (!dc) StopSetUp("no off-screen surface (run under xvfb-run -a)");
  std::string error;
  rc = GLCreateContext(dc, TGLContextRequest{}, nullptr, error);
  if (!rc) StopSetUp("no OpenGL 3.3 core context (run under xvfb-run -a): " + error);
  GLActivateContext(dc, rc);
  // Checked after activation, which is what loads the entry points.
  if (!glViewport) StopSetUp("the OpenGL entry points could not be loaded");
  glViewport(0, 0, kWidth, kHeight);
}

void GLTest::RequireShaderPrograms()
{
  if (const std::string errors = BuildShaderPrograms(); !errors.empty())
    StopSetUp("the shader programs could not be built: " + errors);
}

void GLTest::TearDown()
{
  while (ActivationCount > 0) GLDeactivateContext();
  // Null when set-up stopped early or a test destroyed the context itself.
  if (rc) GLDestroyContext(rc);
  GLFreeSurface(dc);
  FinalizeRenderFoundation();
}

std::vector<uint8_t> GLTest::ReadPixels() const
{
  // Four bytes per pixel; pack alignment 1 keeps rows free of padding, so the buffer size is
  // exact.
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}
