#include "gl_test_context.h"

#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/render_foundation.h"

void GLTest::SetUp() {
  InitRenderFoundation();
  ASSERT_TRUE(GLLoadLibrary()) << "the OpenGL library could not be loaded";
  dc = GLCreateOffscreenSurface(kWidth, kHeight);
  ASSERT_NE(dc, nullptr) << "no off-screen surface (run under xvfb-run -a)";
  std::string error;
  rc = GLCreateContext(dc, TGLContextRequest{}, nullptr, error);
  ASSERT_NE(rc, nullptr) << "no OpenGL 3.3 core context: " << error;
  GLActivateContext(dc, rc);
  ASSERT_NE(glViewport, nullptr);
  glViewport(0, 0, kWidth, kHeight);
}

void GLTest::TearDown() {
  while (ActivationCount > 0) GLDeactivateContext();
  if (rc) GLDestroyContext(rc);
  GLFreeSurface(dc);
  FinalizeRenderFoundation();
}

std::vector<uint8_t> GLTest::ReadPixels() const {
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}
