/*
 * Prepares GL state for the primitive tests and turns the frame buffer into values they can
 * compare. SetUp resets settings, shader programs, meshes, matrices and depth state before each
 * test; TearDown releases programs and meshes before the base class finishes. Pixel, Alpha, Count
 * and ExpectMatchesReference look only at the copy in pixels_, so a test must call Read after
 * drawing and before checking.
 */
#include "primitive_test_fixture.h"

#include <cstdlib>
#include <string>

#include "platform/bitmap.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitive_meshes.h"
#include "render/primitives/draw_settings.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

void PrimitiveTest::SetUp()
{
  GLTest::SetUp();
  InitDrawSettings();
  InitSceneRecorder();
  ShaderGammaCorrection = true;
  AssignShaderSources();
  RequireShaderPrograms();
  BuildPrimitiveMeshes();
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(0, kWidth, 0, kHeight, -1000, 1000);
  ModelViewStack->LoadIdentity();
  CameraStack->LoadIdentity();
  pass_->PickingPass = false;
  pass_->ShadingMode = 0;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  Clear();
}

void PrimitiveTest::TearDown()
{
  if (glUseProgram) glUseProgram(0);
  DeletePrimitiveMeshes();
  DeleteShaderPrograms();
  GLTest::TearDown();
}

void PrimitiveTest::Clear()
{
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PrimitiveTest::Read()
{
  pixels_ = ReadPixels();
}

uint32_t PrimitiveTest::Pixel(int x, int y) const
{
  // Four bytes per pixel, rows from the bottom up. at() throws past the end of the buffer, but an
  // x of kWidth or more lands in a higher row unnoticed.
  const uint8_t* p = &pixels_.at(4 * (size_t(y) * kWidth + size_t(x)));
  return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

uint32_t PrimitiveTest::Alpha(int x, int y) const
{
  return pixels_.at(4 * (size_t(y) * kWidth + size_t(x)) + 3);
}

int PrimitiveTest::Count(int x0, int y0, int x1, int y1, uint32_t rgb) const
{
  int n = 0;
  // Both bounds are inclusive: x 60..60 with y 40..60 examines 21 pixels.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += Pixel(x, y) == rgb;
  return n;
}

void PrimitiveTest::ExpectMatchesReference(const char* name, int tolerance)
{
  // Appended in steps: the one-expression form trips a false -Warray-bounds of GCC 12.
  std::string file = MORVANE_TEST_DATA;
  file.append("/render/primitives/").append(name).append(".png");
  Bitmap frame(kWidth, kHeight);
  // The bitmap has its top row first, so window row 0 goes to row kHeight - 1.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) frame.SetPixel(x, kHeight - 1 - y, 0xFF000000u | Pixel(x, y));
  Bitmap reference;
  ASSERT_NO_THROW(reference.LoadFromFile(file)) << file;
  ASSERT_EQ(reference.Width(), kWidth);
  ASSERT_EQ(reference.Height(), kHeight);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t a = frame.Pixel(x, y), b = reference.Pixel(x, y);
      // Compares blue, green and red; the break counts a pixel once however many channels differ.
      for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
          ++differing;
          break;
        }
    }
  EXPECT_LE(differing, kWidth * kHeight / 500) << name << ": " << differing << " pixels differ";
}

TV3Array Square(float x0, float y0, float x1, float y1, float z)
{
  // Strip order: the triangles are corners 0-1-2 and 1-2-3, sharing the diagonal.
  return {{x0, y0, z}, {x1, y0, z}, {x0, y1, z}, {x1, y1, z}};
}

GLint CurrentProgram()
{
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  return program;
}
