// Drawing a cloud off-screen (run under xvfb-run -a) and reading the pixels back: points
// where they project, in their own or the record colour, batches, the clip box, normal
// lines and spheres. The projection maps object x, y to window pixels.

#include <gtest/gtest.h>

#include "../../render/primitives/primitive_test_fixture.h"
#include "framework/graphics/drawing_defaults.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/pointcloud/point_cloud.h"
#include "render/matrix_stack.h"

namespace {

TPtCloudVertex ColouredVertex(float x, float y, uint8_t r, uint8_t g, uint8_t b, float nx = 0,
                              float ny = 0, float nz = 1)
{
  TPtCloudVertex v{};
  v.x = x + 0.5f;
  v.y = y + 0.5f;
  v.nx = nx;
  v.ny = ny;
  v.nz = nz;
  v.r = r;
  v.g = g;
  v.b = b;
  return v;
}

class PointCloudDraw : public PrimitiveTest {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    cloud.theMatrix = MatrixIdentity4x4D();
    cloud.lighting = false;
  }
  void Draw()
  {
    cloud.CalculateBoundingCoords();
    cloud.DrawOgl();
    Read();
  }
  TPointCloud cloud;
};

TEST_F(PointCloudDraw, PointsAppearWhereProjectedInTheirOwnColours)
{
  cloud.vertices = {ColouredVertex(50, 60, 255, 0, 0), ColouredVertex(200, 30, 0, 255, 0),
                    ColouredVertex(120, 100, 0, 0, 255)};
  cloud.vertexColor = true;
  cloud.PtSize = 8;  // (256 div 2) * (2 / 256) * 0.5 * 8 = 4 pixels
  Draw();
  EXPECT_EQ(Pixel(50, 60), 0xFF0000u);
  EXPECT_EQ(Pixel(51, 61), 0xFF0000u);
  EXPECT_EQ(Pixel(200, 30), 0x00FF00u);
  EXPECT_EQ(Pixel(120, 100), 0x0000FFu);
  EXPECT_EQ(Pixel(54, 60), 0u);
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0xFF0000), 16);
  EXPECT_EQ(DrawPass.ShadingMode, 0);  // flat for the draw only
  EXPECT_EQ(CurrentPointSize, 4.0f);

  Clear();
  cloud.vertexColor = false;
  cloud.SetColor({255, 0, 0});  // blue, green, red bytes: blue
  cloud.PtSize = 0;
  Draw();
  EXPECT_EQ(Pixel(50, 60), 0x0000FFu);
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0x0000FF), 3);  // point size 1

  // Lit: shaded by the normals, a point facing the viewer brighter than one seen edge-on.
  Clear();
  cloud.lighting = true;
  cloud.vertices = {ColouredVertex(50, 60, 0, 0, 0, 0, 0, 1),
                    ColouredVertex(200, 30, 0, 0, 0, 1, 0, 0)};
  Draw();
  const uint32_t facing = Pixel(50, 60), edgeOn = Pixel(200, 30);
  const auto brightness = [](uint32_t c) { return (c >> 16) + ((c >> 8) & 0xFF) + (c & 0xFF); };
  EXPECT_NE(facing, 0u);
  EXPECT_GT(brightness(facing), brightness(edgeOn)) << std::hex << facing << " " << edgeOn;
}

TEST_F(PointCloudDraw, ManyPointsInBatchesAndThePlacementMatrix)
{
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 250; ++x)
      cloud.vertices.push_back(ColouredVertex(float(x), float(y), 255, 255, 255));
  cloud.SetColor({0, 255, 255});
  Draw();
  EXPECT_EQ(Count(0, 0, 249, 99, 0xFFFF00), 25000);
  EXPECT_EQ(Count(0, 100, kWidth - 1, kHeight - 1, 0xFFFF00), 0);

  Clear();
  cloud.vertices.resize(1);
  cloud.theMatrix[12] = 20;
  cloud.theMatrix[13] = 7;
  const int32_t depth = ModelViewStack->StackPointer();
  Draw();
  EXPECT_EQ(Pixel(20, 7), 0xFFFF00u);
  EXPECT_EQ(Pixel(0, 0), 0u);
  EXPECT_EQ(ModelViewStack->StackPointer(), depth);
}

TEST_F(PointCloudDraw, OnlyPointsInsideTheClipBoxAndNothingWhenHidden)
{
  cloud.vertices = {ColouredVertex(10, 10, 0, 0, 0), ColouredVertex(20, 20, 0, 0, 0),
                    ColouredVertex(30, 10, 0, 0, 0)};
  cloud.SetColor({255, 255, 255});
  cloud.CalculateBoundingCoords();
  cloud.clip[1][1] = 10.5;  // zero height: the points on it still count
  cloud.DrawOgl();
  Read();
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(30, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(20, 20), 0u);

  Clear();
  cloud.SetVisible(false);
  const int32_t depth = ModelViewStack->StackPointer();
  cloud.DrawOgl();
  Read();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0xFFFFFF), 0);
  EXPECT_EQ(ModelViewStack->StackPointer(), depth);
}

TEST_F(PointCloudDraw, NormalLinesRunAlongTheNormals)
{
  // Extent 200 along x: lines of 10 pixels.
  cloud.vertices = {ColouredVertex(20, 64, 0, 0, 0, 1, 0, 0),
                    ColouredVertex(220, 64, 0, 0, 0, 0, 3, 0),
                    ColouredVertex(120, 20, 0, 0, 0, 0, 0, 0)};
  cloud.showNormals = true;
  cloud.SetColor({0, 0, 0});
  pass_->ShadingMode = 1;
  Draw();
  const uint32_t line = Pixel(25, 64);
  EXPECT_NE(line, 0u);
  EXPECT_GT(line & 0xFF, line >> 16);  // (0.5, 0.5, 1): blue above red
  EXPECT_EQ(Pixel(28, 64), line);
  EXPECT_EQ(Pixel(32, 64), 0u);
  EXPECT_EQ(Pixel(15, 64), 0u);
  EXPECT_EQ(Pixel(220, 72), line);  // a normal of length 3 gives a line of 10 as well
  EXPECT_EQ(Pixel(220, 76), 0u);
  EXPECT_EQ(Count(115, 15, 126, 26, line), 0);  // a zero normal: a line of no length
}

TEST_F(PointCloudDraw, MarkersAreSpheresInTheRecordColour)
{
  cloud.vertices = {ColouredVertex(60, 60, 255, 0, 0), ColouredVertex(180, 60, 255, 0, 0)};
  cloud.useMarker = true;
  cloud.vertexColor = true;
  cloud.PtSize = 12;
  cloud.SetColor({0, 255, 0});
  pass_->ShadingMode = 1;
  Draw();
  EXPECT_EQ(Pixel(60, 60), 0x00FF00u);
  EXPECT_EQ(Pixel(69, 60), 0x00FF00u);
  EXPECT_EQ(Pixel(180, 51), 0x00FF00u);
  EXPECT_EQ(Pixel(74, 60), 0u);
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0xFF0000), 0);

  Clear();
  cloud.PtSize = 0;
  Draw();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0x00FF00), 0);
}

}  // namespace
