// Placement queries of the image: corners, pixel size, projection onto the image
// plane, rays against the clipped rectangle and the clip-box handles under a point.

#include <cmath>

#include <gtest/gtest.h>

#include "image/record/raw_image.h"
#include "image_samples.h"
#include "math/geometry/matrix_ops.h"

namespace {

// A 100 x 50 image, scaled by 2 along x and 0.5 along y, then moved by (10, 20, 30).
class Placed : public ::testing::Test {
protected:
  void SetUp() override
  {
    SetSamples(im, 1, 8, 100, 50, std::vector<uint8_t>(5000, 1));
    im.theMatrix = MatrixIdentity4x4D();
    im.theMatrix[0] = 2;
    im.theMatrix[5] = 0.5;
    im.theMatrix[12] = 10;
    im.theMatrix[13] = 20;
    im.theMatrix[14] = 30;
  }
  TRawImage im;
};

TEST_F(Placed, CornersAndPixelSize)
{
  T2DSingleArray corners;
  im.CornerCoords(corners);
  EXPECT_EQ(corners, (T2DSingleArray{{10, 20, 30}, {210, 20, 30}, {210, 45, 30}, {10, 45, 30}}));
  EXPECT_EQ(im.PixelSize(), (vector3{2, 0.5f, 0}));

  // With w = 3 the corner (100, 0, 0) maps to 200.1 / 3. Rounded to Single before the
  // division (in Single) it is 66.70000458; dividing in Double first gives 66.69999695.
  im.theMatrix = MatrixIdentity4x4D();
  im.theMatrix[0] = 2;
  im.theMatrix[12] = 0.1;
  im.theMatrix[15] = 3;
  im.CornerCoords(corners);
  EXPECT_EQ(corners[1][0], 66.70000457763672f);
}

TEST_F(Placed, ProjectionOntoTheImagePlane)
{
  vectord3 p;
  im.ProjectPtOnPlane(50, 30, -7, p);
  EXPECT_EQ(p, (vectord3{50, 30, 30}));
  // A tilted image: turned 90 degrees about x, its plane is y = 0 through the origin.
  im.theMatrix = MatrixRotationAxis4x4D(M_PI / 2, 1, 0, 0);
  im.ProjectPtOnPlane(3, 4, 5, p);
  EXPECT_NEAR(p[0], 3, 1e-5);
  EXPECT_NEAR(p[1], 0, 1e-5);
  EXPECT_NEAR(p[2], 5, 1e-5);
}

TEST_F(Placed, RaysAgainstTheClippedRectangle)
{
  TRulerIntersection hit;
  hit.idx = 77;
  // Straight down onto image pixel (25, 10): world (60, 25, 30), 70 away.
  EXPECT_EQ(im.TriRayIntersection({60, 25, 100}, {0, 0, -1}, hit), 0);
  EXPECT_NEAR(hit.coords[0], 60, 1e-9);
  EXPECT_NEAR(hit.coords[1], 25, 1e-9);
  EXPECT_NEAR(hit.coords[2], 30, 1e-9);
  EXPECT_NEAR(hit.distance, 70, 1e-9);
  EXPECT_EQ(hit.idx, 77);
  // Behind the origin: a hit at negative distance.
  EXPECT_EQ(im.TriRayIntersection({60, 25, 0}, {0, 0, -1}, hit), 0);
  EXPECT_NEAR(hit.distance, -30, 1e-9);
  // Parallel to the plane, or outside the clip box.
  EXPECT_EQ(im.TriRayIntersection({60, 25, 100}, {1, 0, 0}, hit), -1);
  im.clip[1][0] = 20;  // clip to image x 0..20: world x up to 50
  EXPECT_EQ(im.TriRayIntersection({60, 25, 100}, {0, 0, -1}, hit), -1);
  EXPECT_EQ(im.TriRayIntersection({40, 25, 100}, {0, 0, -1}, hit), 0);
}

TEST_F(Placed, ClipBoxHandlesUnderAPoint)
{
  // Identity placement: handle size s = (100 + 50 + 0) / 60 = 2.5 image units.
  im.theMatrix = MatrixIdentity4x4D();
  struct Case {
    float x, y;
    uint32_t code;
  };
  for (const Case c : {Case{50, 25, 0},
                       {1, 25, 20},
                       {2.4f, 27.4f, 20},
                       {2.6f, 25, 0},
                       {99, 25, 21},
                       {50, 1, 22},
                       {50, 49, 23},
                       {1, 1, 0}}) {
    EXPECT_EQ(im.PointInClippingBox(c.x, c.y), c.code) << c.x << ", " << c.y;
  }
  // Placed, the handles follow the image and keep their size in world units:
  // s = (200 + 25) / 60 = 3.75, so the left handle is 3.75 / 2 image units wide.
  SetUp();
  EXPECT_EQ(im.PointInClippingBox(10 + 3.5f, 20 + 12.5f), 20u);
  EXPECT_EQ(im.PointInClippingBox(10 + 4, 20 + 12.5f), 0u);
}

}  // namespace
