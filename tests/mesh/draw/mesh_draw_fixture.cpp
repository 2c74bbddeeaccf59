/*
 * Gives each drawing test its own off-screen OpenGL context, camera and lights, and compares what
 * the test draws with stored pictures. SetUp builds the state in dependency order and throws at
 * the first step that fails; TearDown undoes only as much as was reached. In between, Render turns
 * a draw callback into a Bitmap, which the free functions at the end measure pixel by pixel.
 * Camera, lights and shadow flag are globals, so SetUp sets them afresh for each test.
 */
#include "mesh/draw/mesh_draw_fixture.h"

#include <cmath>
#include <stdexcept>

#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "render/draw_pass.h"
#include "render/gl_contexts.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitive_meshes.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

namespace {

// GoogleTest turns an exception from SetUp into a failure, skips the test body and still calls
// TearDown.
[[noreturn]] void StopSetUp(const std::string& reason)
{
  throw std::runtime_error(reason);
}

// Eye 30 degrees below the +z axis at distance 50, looking at the origin; the view
// spans 32 x 32 units, depth 1 to 100 from the eye.
void SetFixedCamera()
{
  TOpenGlCamera camera;
  camera.cameraPos.eye = {0.0f, -0.5f, 0.8660254f};
  camera.cameraPos.up = {0.0f, 0.8660254f, 0.5f};
  camera.cameraPos.side = {1.0f, 0.0f, 0.0f};
  camera.cameraPos.dist = 50.0f;
  camera.UpdateMatrix();
  ProjectionStack->LoadIdentity();
  // 32 units over 200 pixels make 6.25 pixels per unit, so x = 0 falls at column 100.
  ProjectionStack->Ortho(-16, 16, -16, 16, 1, 100);
  KeyLightVector = {0.3f, -0.4f, 1.0f, 1.0f};
  FillLightVector = {-0.6f, 0.3f, 0.5f, 1.0f};
}

}  // namespace

void MeshDrawTest::SetUp()
{
  InitRenderFoundation();
  if (!GLLoadLibrary()) StopSetUp("the OpenGL library could not be loaded");
  dc = GLCreateOffscreenSurface(kSize, kSize);
  if (!dc) StopSetUp("no off-screen surface (run under xvfb-run -a)");
  std::string error;
  rc = GLCreateContext(dc, TGLContextRequest{}, nullptr, error);
  if (!rc) StopSetUp("no OpenGL 3.3 core context (run under xvfb-run -a): " + error);
  GLActivateContext(dc, rc);
  // Entry points are pointers, filled in only once a context is current; a null glViewport means
  // that loading failed.
  if (!glViewport) StopSetUp("the OpenGL entry points could not be loaded");
  if (const std::string errors = BuildShaderPrograms(); !errors.empty())
    StopSetUp("the shader programs could not be built: " + errors);
  BuildPrimitiveMeshes();
  glViewport(0, 0, kSize, kSize);
  OpenGLReady = true;
  ShadowMapMade = false;
  SetFixedCamera();
}

void MeshDrawTest::TearDown()
{
  OpenGLReady = false;
  // Deleting GL programs needs a current context, so this comes before the loop that undoes every
  // activation, and the context is destroyed last.
  if (rc && ActivationCount > 0) DeleteShaderPrograms();
  while (ActivationCount > 0) GLDeactivateContext();
  if (rc) GLDestroyContext(rc);
  GLFreeSurface(dc);
  FinalizeRenderFoundation();
}

void MeshDrawTest::LoadMesh(TMeshSurface& m, const std::string& name)
{
  if (!m.CreateFromTriSoup(ReadOffSoup(name))) throw std::runtime_error("no memory for " + name);
  m.CalculateBoundingCoords();
}

Bitmap MeshDrawTest::Render(const std::function<void()>& draw) const
{
  glViewport(0, 0, kSize, kSize);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  draw();
  std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  Bitmap picture(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    // GL returns the bottom row first, so y = 0 goes to row 199.
    uint32_t* row = picture.ScanLine(kSize - 1 - y);
    for (int x = 0; x < kSize; ++x) {
      const uint8_t* p = &rgba[(size_t(y) * kSize + x) * 4];
      // Alpha is forced to opaque whatever the frame buffer holds; bytes 56 34 12 (hex) become
      // 0xFF563412.
      row[x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  }
  return picture;
}

Bitmap MeshDrawTest::LoadDrawFixture(const std::string& name)
{
  Bitmap picture;
  picture.LoadFromFile(MORVANE_TEST_DATA "/mesh/draw/" + name);
  return picture;
}

void MeshDrawTest::ExpectMatchesApproved(const Bitmap& render, const std::string& name, double maxRmse)
{
  // What was drawn, to look at beside the approved picture when they differ.
  render.SaveToFile(::testing::TempDir() + name + ".actual.png", ImageFileFormat::PNG);
  Bitmap approved;
  try {
    approved = LoadDrawFixture(name + ".png");
  } catch (const std::exception& e) {
    // A non-fatal failure: the calling test goes on with its other checks.
    ADD_FAILURE() << "approved picture " << name << ".png not read: " << e.what();
    return;
  }
  EXPECT_LE(RmseOf(render, approved), maxRmse) << name;
}

double RmseOf(const Bitmap& a, const Bitmap& b)
{
  // Pictures of different sizes count as wholly different, which is also the largest value the
  // formula below can give.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 1.0;
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const auto p = RgbAt(a, x, y), q = RgbAt(b, x, y);
      for (size_t c = 0; c < 3; ++c) sum += double(p[c] - q[c]) * (p[c] - q[c]);
    }
  // Pictures differing by 255 in one channel everywhere give sqrt(1/3), about 0.58.
  return std::sqrt(sum / (3.0 * a.Width() * a.Height())) / 255.0;
}

// Alpha is masked off, and a surface drawn in pure white is not counted.
int CoveredPixels(const Bitmap& picture)
{
  int n = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) n += (picture.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return n;
}

std::array<int, 3> RgbAt(const Bitmap& picture, int x, int y)
{
  const uint32_t p = picture.Pixel(x, y);
  return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
}
