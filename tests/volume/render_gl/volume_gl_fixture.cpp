/*
 * Gives each test its own OpenGL context, an off-screen target to draw into and volumes loaded
 * from fixture files. SetUp runs from console to foundation to context to shader programs, and
 * TearDown undoes this in reverse order. In between, a test sizes the target, sets the view, draws
 * through the volume and reads the pixels back for comparison. The target and view helpers act on
 * the current context and the global matrix stacks, so they work only between the two.
 */
#include "volume/render_gl/volume_gl_fixture.h"

#include <fstream>
#include <stdexcept>

#include "math/geometry/matrix_ops.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/primitive_meshes.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

void VolumeGLTest::SetUp()
{
  // Comes first so that messages posted while the programs build are recorded too.
  InstallMainServices(&console);
  InitRenderFoundation();
  ShaderGammaCorrection = false;
  if (!GLLoadLibrary()) throw std::runtime_error("the OpenGL library could not be loaded");
  // The size hardly matters: pictures go to the frame buffer object of MakeTarget, not to this
  // surface.
  dc = GLCreateOffscreenSurface(64, 64);
  if (!dc) throw std::runtime_error("no off-screen surface (run under xvfb-run -a)");
  std::string error;
  rc = GLCreateContext(dc, TGLContextRequest{}, nullptr, error);
  if (!rc) throw std::runtime_error("no OpenGL 3.3 core context: " + error);
  GLActivateContext(dc, rc);
  if (const std::string errors = BuildShaderPrograms(); !errors.empty())
    throw std::runtime_error("the shader programs could not be built: " + errors);
  // A volume program that fails here throws nothing: it stays 0 and leaves a console message.
  TRawVolume::Load3DShaders();
  BuildPrimitiveMeshes();
  OpenGLReady = true;
}

void VolumeGLTest::TearDown()
{
  OpenGLReady = false;
  // Tests that delete their target themselves set fbo to 0, which skips this block.
  if (fbo) {
    glBindFramebufferEXT(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffersEXT(1, &fbo);
    glDeleteRenderbuffersEXT(1, &colorRb);
    glDeleteRenderbuffersEXT(1, &depthRb);
  }
  // googletest calls TearDown even after SetUp threw, so the context may be absent or not current.
  // GL objects can only be deleted while it is current, hence before the deactivation.
  if (rc && ActivationCount > 0) {
    TRawVolume::Delete3DShaders();
    DeletePrimitiveMeshes();
    DeleteShaderPrograms();
  }
  while (ActivationCount > 0) GLDeactivateContext();
  if (rc) GLDestroyContext(rc);
  GLFreeSurface(dc);
  FinalizeRenderFoundation();
  // The console is a member of the fixture and dies with it, so the global services must let go of
  // it.
  InstallMainServices(nullptr);
}

void VolumeGLTest::MakeTarget(int w, int h)
{
  width = w;
  height = h;
  glGenRenderbuffersEXT(1, &colorRb);
  glBindRenderbufferEXT(GL_RENDERBUFFER, colorRb);
  glRenderbufferStorageEXT(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glGenRenderbuffersEXT(1, &depthRb);
  glBindRenderbufferEXT(GL_RENDERBUFFER, depthRb);
  glRenderbufferStorageEXT(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffersEXT(1, &fbo);
  glBindFramebufferEXT(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
  // A failure returns from this function only; the calling test runs on with an uncleared target.
  ASSERT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
}

std::vector<TRGBAPixel> VolumeGLTest::ReadTarget() const
{
  std::vector<TRGBAPixel> pixels(size_t(width) * size_t(height));
  // With an alignment of 8, a 33-pixel row of 132 bytes would be padded to 136 and overrun the
  // vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

void VolumeGLTest::ViewAlongZ(TRawVolume& v)
{
  ModelViewStack->LoadIdentity();
  ProjectionStack->LoadIdentity();
  // Needs a target of xnum x ynum: pixel 20 of 40 then has its centre at x = 20.5.
  ProjectionStack->Ortho(0, v.xnum, 0, v.ynum, -1000, 1000);
  v.cameraPos.eye = {0, 0, 1};
  v.cameraPos.up = {0, 1, 0};
  v.cameraPos.side = {1, 0, 0};
}

std::string ReadRenderFixture(const std::string& name)
{
  std::string path = MORVANE_TEST_DATA;
  path.append("/volume/render/").append(name);
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, not an error.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<TRawVolume> LoadRenderFixture(const std::string& name, uint16_t nx, uint16_t ny,
                                              uint16_t nz, uint16_t winMin, uint16_t winMax)
{
  auto v = std::make_unique<TRawVolume>();
  v->xnum = nx;
  v->ynum = ny;
  v->znum = nz;
  v->name = name;
  // The dimensions are not passed along, so they must be set before this call. Callers have to
  // check for the null result.
  if (v->RestructureToBricksMetaBricks(ReadRenderFixture(name + ".raw"), 0, 2, nullptr) !=
      EC_NoError)
    return nullptr;
  v->theMatrix = MatrixIdentity4x4D();
  v->CalculateBoundingCoords();
  v->winMin = winMin;
  v->winMax = winMax;
  // Takes the window from the volume, so both limits must be set first.
  v->CalcWin16LookUp();
  v->CalculateHistogramForTransferFunct(nullptr);
  return v;
}
