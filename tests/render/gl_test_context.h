#pragma once
// An off-screen OpenGL 3.3 core context for tests that draw. A test that
// cannot get one fails; it never passes by skipping.
//
// A failed set-up ends with StopSetUp, which throws: gtest reports the reason as the
// test's failure and runs neither the SetUp of derived fixtures past their call of
// this one nor the test body (an ASSERT would return from this SetUp only, and the
// derived set-up would go on to call OpenGL without a context). TearDown still runs
// and must cope with what was not made.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gl/gl_surfaces.h"

[[noreturn]] void StopSetUp(const std::string& reason);

class GLTest : public ::testing::Test {
protected:
  static constexpr int32_t kWidth = 256;
  static constexpr int32_t kHeight = 128;

  // Creates the surface and context and activates them (entry points loaded).
  void SetUp() override;
  // Deactivates and frees them.
  void TearDown() override;

  // Builds the shader programs, or stops the set-up with the compile and link errors.
  static void RequireShaderPrograms();

  // RGBA bytes of the frame buffer, bottom row first.
  std::vector<uint8_t> ReadPixels() const;

  HDC dc = nullptr;
  HGLRC rc = nullptr;
};
