#pragma once
// Off-screen drawing of meshes for the tests: a single-sampled 200 x 200 frame
// buffer with an OpenGL 3.3 core context and the shader programs, a fixed
// orthographic camera (the one tests/tools/mesh_draw_fixtures.py gives VTK) and fixed
// lights, no shadows. A test that cannot get a context fails (run under xvfb-run -a).

#include <functional>
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/gl/gl_surfaces.h"

class TMeshSurface;

class MeshDrawTest : public ::testing::Test {
protected:
  static constexpr int kSize = 200;

  void SetUp() override;
  void TearDown() override;

  // A mesh of tests/data/mesh (OFF), welded, with its normals.
  static void LoadMesh(TMeshSurface& m, const std::string& name);
  // Clears to white, runs draw with the depth test on, and reads the frame, top row first.
  Bitmap Render(const std::function<void()>& draw) const;
  // The approved picture tests/data/mesh/draw/<name>.png; fails the test when it is
  // missing or the render differs by an RMSE (0..1 of full scale) above maxRmse. The
  // render is written to <name>.actual.png in the working folder either way.
  static void ExpectMatchesApproved(const Bitmap& render, const std::string& name, double maxRmse);
  // A picture of tests/data/mesh/draw.
  static Bitmap LoadDrawFixture(const std::string& name);

  HDC dc = nullptr;
  HGLRC rc = nullptr;
};

// Root-mean-square difference of the red, green and blue channels, 0..1.
double RmseOf(const Bitmap& a, const Bitmap& b);
// Pixels that are not pure white.
int CoveredPixels(const Bitmap& picture);
// Red, green, blue bytes of a pixel (x right, y down).
std::array<int, 3> RgbAt(const Bitmap& picture, int x, int y);
