// Token buffers built on the processor from primitives, and
// the written EPS checked by Ghostscript: its bounding box and a rendering.

#include "render/eps/feedback_builder.h"

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/graphics/drawing_defaults.h"
#include "math/geometry/matrix_ops.h"
#include "platform/bitmap.h"
#include "render/eps/feedback_eps.h"
#include "render/matrix_stack.h"

namespace {

// Orthographic view in which object x, y are window pixels of a 100 x 80 view
// and object z = +1 is nearest (window depth 0).
TFeedbackBuilder PixelView()
{
  T3DMatrixStack projection;
  projection.Ortho(0, 100, 0, 80, -1, 1);
  return TFeedbackBuilder(MatrixIdentity4x4D(), projection.GetMatrix(), {0, 0, 100, 80});
}

TEST(FeedbackBuilder, ProjectsVerticesToWindowCoordinates)
{
  TFeedbackBuilder builder = PixelView();
  builder.Line({25, 40, 1}, {0.5f, 0, 1, 1}, {75, 60, -1}, {0, 1, 0, 1});
  builder.Label({10, 20, 0}, {1, 1, 0}, "ok");
  const std::vector<float>& b = builder.Buffer();
  const std::vector<float> line{float(FB_Line), 25, 40, 0, 0.5f, 0, 1, 1, 75, 60, 1, 0, 1, 0, 1};
  ASSERT_GE(b.size(), line.size());
  for (size_t i = 0; i < line.size(); ++i) EXPECT_NEAR(b[i], line[i], 1e-5) << i;
  EXPECT_EQ(CountFeedbackPrimitives(b), 2);
  std::string text;
  FeedbackPrimitiveToEPS(b, int32_t(line.size()), text);
  EXPECT_EQ(text, "(ok) 10.000000 20.000000 1.0000 1.0000 0.0000 TXT\r\n");
}

TEST(FeedbackBuilder, FinishStoresTheViewOnlyWhenNoneWasSet)
{
  EPSViewport = {0, 0, 0, 0};
  TFeedbackBuilder builder = PixelView();
  builder.Finish();
  EXPECT_EQ(EPSViewport, (std::array<int32_t, 4>{0, 0, 100, 80}));
  EPSViewport = {1, 2, 3, 4};
  builder.Finish();
  EXPECT_EQ(EPSViewport, (std::array<int32_t, 4>{1, 2, 3, 4}));
  EPSViewport = {0, 0, 0, 0};
}

std::string RunCommand(const std::string& command)
{
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char chunk[256];
  while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
  ::pclose(pipe);
  return out;
}

TEST(FeedbackBuilder, GhostscriptReadsTheWrittenFile)
{
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("eps_gs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string eps = (dir / "scene.eps").string(), png = (dir / "scene.png").string();

  TFeedbackBuilder builder = PixelView();
  // Far green square under a near red triangle: the red must win where they overlap.
  builder.Polygon({{5, 5, -0.5f}, {45, 5, -0.5f}, {45, 45, -0.5f}, {5, 45, -0.5f}},
                  TV4Array(4, vector4{0, 1, 0, 1}));
  builder.Polygon({{10, 10, 0.5f}, {40, 10, 0.5f}, {10, 40, 0.5f}},
                  TV4Array(3, vector4{1, 0, 0, 1}));
  // Smooth triangle with red, green and blue corners.
  builder.Polygon({{55, 5, 0}, {95, 5, 0}, {55, 45, 0}},
                  {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
  builder.Line({5, 70, 0}, {1, 1, 0, 1}, {95, 70, 0}, {1, 1, 0, 1});
  builder.Label({60, 55, 0}, {1, 1, 1}, "E(k)");
  EPSViewport = {0, 0, 0, 0};
  EPSBackgroundColor = {0, 0, 0.5f};
  EPSLineWidth = 3;
  WriteFeedbackEPS(builder.Finish(), eps);
  EPSViewport = {0, 0, 0, 0};
  EPSBackgroundColor = {0, 0, 0};
  EPSLineWidth = 1;

  const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE ";
  const std::string bbox = RunCommand(gs + "-sDEVICE=bbox '" + eps + "' 2>&1");
  // Everything lies inside the view, whose background fills it.
  double box[4] = {-1, -1, -1, -1};
  ASSERT_EQ(std::sscanf(bbox.c_str(), "%%%%BoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2],
                        &box[3]),
            4)
      << bbox;
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], 0);
  EXPECT_NEAR(box[2], 100, 1);
  EXPECT_NEAR(box[3], 80, 1);
  EXPECT_EQ(bbox.find("Error"), std::string::npos) << bbox;

  RunCommand(gs + "-sDEVICE=png16m -r72 -dEPSCrop -sOutputFile='" + png + "' '" + eps + "' 2>&1");
  Bitmap picture;
  ASSERT_NO_THROW(picture.LoadFromFile(png)) << "Ghostscript rendered nothing";
  ASSERT_EQ(picture.Width(), 100);
  ASSERT_EQ(picture.Height(), 80);
  // Pixel (x, y) of the view is row 79 - y of the picture.
  auto rgb = [&](int x, int y) { return picture.Pixel(x, 79 - y) & 0xFFFFFF; };
  EXPECT_EQ(rgb(15, 15), 0xFF0000u);  // near red over far green
  EXPECT_EQ(rgb(42, 42), 0x00FF00u);  // green outside the triangle
  EXPECT_EQ(rgb(2, 2), 0x00007Fu);  // background (0.5 blue)
  EXPECT_EQ(rgb(50, 70), 0xFFFF00u);  // the yellow line, 3 units wide
  EXPECT_EQ(rgb(50, 73), 0x00007Fu);
  // Smooth shading: each corner region takes its corner's colour, the centre a mix.
  auto near = [](uint32_t p, int r, int g, int b) {
    return std::abs(int(p >> 16) - r) < 60 && std::abs(int((p >> 8) & 0xFF) - g) < 60 &&
           std::abs(int(p & 0xFF) - b) < 60;
  };
  EXPECT_TRUE(near(rgb(57, 7), 255, 0, 0));
  EXPECT_TRUE(near(rgb(91, 7), 0, 255, 0));
  EXPECT_TRUE(near(rgb(57, 41), 0, 0, 255));
  EXPECT_TRUE(near(rgb(68, 18), 85, 85, 85));
  // The label drew white glyph pixels right of its anchor.
  int white = 0;
  for (int y = 55; y < 65; ++y)
    for (int x = 60; x < 100; ++x) white += rgb(x, y) == 0xFFFFFFu;
  EXPECT_GT(white, 10);
  std::filesystem::remove_all(dir);
}

}  // namespace
