// The box and slice of the small 3D view, worked by hand.
#include <cmath>

#include <gtest/gtest.h>

#include "ui/volume_open/preview_box.h"

namespace {

TEST(PreviewBox, BoxAndSliceFollowTheEdges)
{
  TVolumeGeometry g;  // 6 x 5 x 4 voxels of 0.5 x 0.8 x 2 mm: 3 x 4 x 8 mm
  const int32_t counts[3] = {6, 5, 4};
  const double sizes[3] = {0.5, 0.8, 2};
  for (int a = 0; a < 3; ++a) {
    g.counts[a] = counts[a];
    g.sizes[a] = sizes[a];
  }
  // Top edge posterior, right edge the patient's left; the first slice.
  const TPreviewBox b = PreviewBox(g, 2, 4, 0, false);
  ASSERT_TRUE(b.valid);
  EXPECT_DOUBLE_EQ(b.box[7].x, 243.75);  // 3 mm of the longest 8 mm, scaled to 1300, halved
  EXPECT_DOUBLE_EQ(b.box[7].y, 325);
  EXPECT_DOUBLE_EQ(b.box[0].z, -650);
  // Top-left corner: the top edge faces -y, the left edge +x; the slice at the bottom.
  EXPECT_DOUBLE_EQ(b.slice[0].x, 243.75);
  EXPECT_DOUBLE_EQ(b.slice[0].y, -325);
  EXPECT_DOUBLE_EQ(b.slice[0].z, -650);
  EXPECT_DOUBLE_EQ(b.slice[3].x, -243.75);
  EXPECT_DOUBLE_EQ(b.slice[3].y, 325);
  // Half way, and reversed.
  EXPECT_DOUBLE_EQ(PreviewBox(g, 2, 4, 0.5, false).slice[0].z, 0);
  EXPECT_DOUBLE_EQ(PreviewBox(g, 2, 4, 0.25, true).slice[0].z, 325);
  EXPECT_FALSE(PreviewBox(g, 2, 1, 0, false).valid);
  EXPECT_FALSE(PreviewBox(TVolumeGeometry(), 2, 4, 0, false).valid);
}

TEST(PreviewBox, ViewFromTheEye)
{
  double u = 0, v = 0;
  ProjectPreview({200, 500, 200}, u, v);  // along the line of sight
  EXPECT_NEAR(u, 0, 1e-9);
  EXPECT_NEAR(v, 0, 1e-9);
  ProjectPreview({0, 0, 100}, u, v);  // z is up
  EXPECT_NEAR(u, 0, 1e-9);
  EXPECT_NEAR(v, 100 * std::sqrt(1 - 200.0 * 200 / 330000), 1e-9);
  ProjectPreview({-500, 200, 0}, u, v);  // at right angles to the eye and z: to the right
  EXPECT_NEAR(u, std::hypot(500, 200), 1e-9);
  EXPECT_NEAR(v, 0, 1e-9);
}

}  // namespace
