#pragma once
// Off-screen drawing with the shader programs and shared meshes built, an
// orthographic projection in which object x, y are window pixels, and helpers
// to read colours and picking identifiers back.

#include <cstdint>
#include <vector>

#include "../gl_test_context.h"
#include "framework/vector_types.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"

class PrimitiveTest : public GLTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Clears colour (black, alpha 0) and depth.
  void Clear();
  // Reads the frame buffer once; Pixel and Id then read from it.
  void Read();
  // 0xRRGGBB at window pixel (x, y), y up.
  uint32_t Pixel(int x, int y) const;
  // The picking identifier (red lowest) at (x, y).
  int32_t Id(int x, int y) const
  {
    return int32_t(((Pixel(x, y) & 0xFF) << 16) | (Pixel(x, y) & 0xFF00) | (Pixel(x, y) >> 16));
  }
  uint32_t Alpha(int x, int y) const;
  // Number of pixels in the rectangle whose colour equals rgb.
  int Count(int x0, int y0, int x1, int y1, uint32_t rgb) const;
  // Compares the frame read last with a reference picture (PNG in
  // tests/data/render/primitives, made by tests/tools/render_prims_reference.py):
  // every channel within tolerance at all but 1 in 500 pixels (outline pixels).
  void ExpectMatchesReference(const char* name, int tolerance = 8);

  std::vector<uint8_t> pixels_;
  // Every draw-pass mode a test or its fixture sets is put back after TearDown.
  TDrawPassScope pass_;
};

// A square of four corners as a triangle strip, in the plane z.
TV3Array Square(float x0, float y0, float x1, float y1, float z = 0);

// The shader program in use.
GLint CurrentProgram();
