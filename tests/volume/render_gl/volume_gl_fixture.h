#pragma once
// An OpenGL 3.3 core context with an RGBA8 + depth frame buffer of the volume's size,
// the foundation's and the volume programs built, and a console that records what is
// posted. A test that cannot get a context fails (run under xvfb-run -a).

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/program/services.h"
#include "platform/gl/gl_surfaces.h"
#include "volume/record/raw_volume.h"

class RecordingServices : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t, int32_t) override { posts.push_back(text); }
  std::vector<std::string> posts;
};

class VolumeGLTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A frame buffer of w x h cleared to transparent black at depth 1, bound and viewed.
  void MakeTarget(int w, int h);
  // The target's pixels, row 0 at the bottom.
  std::vector<TRGBAPixel> ReadTarget() const;
  // Looking down -z at the volume, one pixel per voxel column (pixel centre on the voxel
  // centre), the camera copied into the volume.
  static void ViewAlongZ(TRawVolume& v);

  RecordingServices console;
  HDC dc = nullptr;
  HGLRC rc = nullptr;
  uint32_t fbo = 0, colorRb = 0, depthRb = 0;
  int width = 0, height = 0;
};

std::string ReadRenderFixture(const std::string& name);
// A fixture volume of tests/data/volume/render with its window and histogram pass.
std::unique_ptr<TRawVolume> LoadRenderFixture(const std::string& name, uint16_t nx, uint16_t ny,
                                              uint16_t nz, uint16_t winMin, uint16_t winMax);
