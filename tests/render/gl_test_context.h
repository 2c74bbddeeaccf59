#pragma once
// An off-screen OpenGL 3.3 core context for tests that draw. A test that
// cannot get one fails; it never passes by skipping.

#include "platform/gl/gl_surfaces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class GLTest : public ::testing::Test {
protected:
  static constexpr int32_t kWidth = 256;
  static constexpr int32_t kHeight = 128;

  // Creates the surface and context and activates them (entry points loaded).
  void SetUp() override;
  // Deactivates and frees them.
  void TearDown() override;

  // RGBA bytes of the frame buffer, bottom row first.
  std::vector<uint8_t> ReadPixels() const;

  HDC dc = nullptr;
  HGLRC rc = nullptr;
};
