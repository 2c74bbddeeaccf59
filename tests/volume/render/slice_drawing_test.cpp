// Slice pictures of the 3D view (texel layout, mirrored edges, wide slices, gradient
// magnitudes, label overlay) and the threshold isolines on slices, against hand-worked
// values.
#include <cmath>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "volume/render/marching_squares.h"
#include "volume/render/volume_render_settings.h"
#include "volume/volume_samples.h"

namespace {

// Display grey = value mod 256; colour table blue = grey, green = 255 - grey, red = 9.
void PlainLookups(TRawVolume& v)
{
  for (size_t k = 0; k < v.Win16bitLUT.size(); ++k) v.Win16bitLUT[k] = uint8_t(k & 0xFF);
  for (size_t g = 0; g < 256; ++g) v.mipLUT[g] = {uint8_t(g), uint8_t(255 - g), 9};
}

bool SameTexel(const tagRGBTRIPLE& a, const tagRGBTRIPLE& b)
{
  return a.rgbtBlue == b.rgbtBlue && a.rgbtGreen == b.rgbtGreen && a.rgbtRed == b.rgbtRed;
}

const tagRGBTRIPLE& Texel(const TSliceTexture& t, int col, int row)
{
  return t.texels[size_t(t.width) * size_t(row) + size_t(col)];
}

}  // namespace

TEST(SliceDrawing, TexelsRepeatTheLastVoxelAndSpanTheClipBox)
{
  ResetVolumeRenderSettings();
  // Voxel value = x along the columns of plane 2; a second volume gives y along its rows.
  auto byX = MakeVolume(300, 200, 4, [](int x, int, int) { return x; });
  auto byY = MakeVolume(300, 200, 4, [](int, int y, int) { return y; });
  ASSERT_TRUE(byX && byY);
  PlainLookups(*byX);
  PlainLookups(*byY);
  const TSliceTexture tx = byX->SliceTexture(2, 2), ty = byY->SliceTexture(2, 2);
  ASSERT_EQ(tx.width, 512);
  ASSERT_EQ(tx.height, 256);
  EXPECT_FLOAT_EQ(tx.s0, 0);
  EXPECT_FLOAT_EQ(tx.s1, 300.0f / 512);
  EXPECT_FLOAT_EQ(tx.t1, 200.0f / 256);
  for (int col : {0, 17, 255, 256, 299})
    EXPECT_TRUE(SameTexel(Texel(tx, col, 50), byX->mipLUT[size_t(col & 0xFF)])) << col;
  EXPECT_TRUE(SameTexel(Texel(tx, 300, 50), byX->mipLUT[299 & 0xFF]))
      << "column 300 repeats x = 299";
  EXPECT_TRUE(SameTexel(Texel(tx, 301, 50), tagRGBTRIPLE{})) << "beyond the block: never shown";
  EXPECT_TRUE(SameTexel(Texel(ty, 10, 123), byY->mipLUT[123]));
  EXPECT_TRUE(SameTexel(Texel(ty, 10, 200), byY->mipLUT[199])) << "row 200 repeats y = 199";

  // An axis of exactly 256 voxels: 256 texels, no repeated column.
  auto exact = MakeVolume(256, 257, 1, [](int x, int, int) { return x; });
  ASSERT_TRUE(exact);
  PlainLookups(*exact);
  const TSliceTexture te = exact->SliceTexture(0, 2);
  EXPECT_EQ(te.width, 256);
  EXPECT_EQ(te.height, 512);
  EXPECT_TRUE(SameTexel(Texel(te, 255, 0), exact->mipLUT[255]));

  // Planes 0 and 1 take their u and v axes as (y, z) and (x, z).
  auto byZ = MakeVolume(5, 6, 7, [](int x, int y, int z) { return 100 * z + 10 * y + x; });
  ASSERT_TRUE(byZ);
  PlainLookups(*byZ);
  EXPECT_TRUE(SameTexel(Texel(byZ->SliceTexture(3, 0), 4, 6), byZ->mipLUT[(600 + 40 + 3) & 0xFF]));
  EXPECT_TRUE(SameTexel(Texel(byZ->SliceTexture(2, 1), 4, 6), byZ->mipLUT[(600 + 20 + 4) & 0xFF]));
}

TEST(SliceDrawing, SlicesWiderThan1024VoxelsAreDrawnWhole)
{
  ResetVolumeRenderSettings();
  auto v = MakeVolume(1100, 3, 2, [](int x, int, int) { return x; });
  ASSERT_TRUE(v);
  PlainLookups(*v);
  const TSliceTexture t = v->SliceTexture(1, 2);
  ASSERT_EQ(t.width, 2048);
  EXPECT_FLOAT_EQ(t.s1, 1100.0f / 2048);
  for (int col : {1023, 1024, 1050, 1099})
    EXPECT_TRUE(SameTexel(Texel(t, col, 1), v->mipLUT[size_t(col & 0xFF)])) << col;
}

TEST(SliceDrawing, RangeTestFollowsTheClipBox)
{
  auto v = MakeVolume(4, 5, 6, [](int, int, int) { return 0; });
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->SliceInRange(0, 2));
  EXPECT_TRUE(v->SliceInRange(5, 2));
  EXPECT_FALSE(v->SliceInRange(6, 2)) << "the clip box's upper bound";
  EXPECT_FALSE(v->SliceInRange(-1, 0)) << "track position 0";
  v->clip[0][1] = 2;
  EXPECT_FALSE(v->SliceInRange(1, 1));
  EXPECT_TRUE(v->SliceInRange(2, 1));
}

TEST(SliceDrawing, GradientMagnitudesScaledByTheLargest)
{
  ResetVolumeRenderSettings();
  SliceGradientsShow = true;
  auto flat = MakeVolume(6, 5, 4, [](int, int, int) { return 77; });
  ASSERT_TRUE(flat);
  PlainLookups(*flat);
  const TSliceTexture tf = flat->SliceTexture(1, 2);
  for (int col : {0, 3, 5, 6, 100}) EXPECT_TRUE(SameTexel(Texel(tf, col, 2), flat->mipLUT[0]));

  // Grey rising by 10 along x: interior |dx| = 20; at x = 0 and x = 5 the neighbours
  // mirror (1 and 1, 4 and 4), so no gradient there.
  auto ramp = MakeVolume(6, 5, 4, [](int x, int, int) { return 10 * x; });
  ASSERT_TRUE(ramp);
  PlainLookups(*ramp);
  const TSliceTexture tr = ramp->SliceTexture(1, 2);
  EXPECT_TRUE(SameTexel(Texel(tr, 0, 2), ramp->mipLUT[0]));
  EXPECT_TRUE(SameTexel(Texel(tr, 5, 2), ramp->mipLUT[0]));
  for (int col = 1; col <= 4; ++col)
    EXPECT_TRUE(SameTexel(Texel(tr, col, 2), ramp->mipLUT[255])) << col;

  // A step of 40 between x = 2 and 3: |dx| = 40 at x = 2 and 3; a second step of 20
  // between x = 5 and 6 gives 20 there: sqrt(20 / 40) * 255 = 180.3.
  auto steps = MakeVolume(8, 3, 3, [](int x, int, int) { return x >= 3 ? (x >= 6 ? 60 : 40) : 0; });
  ASSERT_TRUE(steps);
  PlainLookups(*steps);
  const TSliceTexture ts = steps->SliceTexture(1, 2);
  EXPECT_TRUE(SameTexel(Texel(ts, 2, 1), steps->mipLUT[255]));
  EXPECT_TRUE(SameTexel(Texel(ts, 6, 1), steps->mipLUT[180]));
  EXPECT_TRUE(SameTexel(Texel(ts, 0, 1), steps->mipLUT[0]));
  ResetVolumeRenderSettings();
}

TEST(SliceDrawing, LabelOverlayBlendsTheLabelColours)
{
  ResetVolumeRenderSettings();
  auto v = MakeVolume(4, 3, 2, [](int, int, int) { return 100; });
  ASSERT_TRUE(v);
  PlainLookups(*v);  // plain texel: blue 100, green 155, red 9
  ASSERT_TRUE(v->AddLabels());
  v->theLabelsInfo[1].color = {10, 20, 30};
  v->theLabelsInfo[3].color = {50, 60, 71};
  v->theLabelVoxels[v->VoxelAddress(1, 0, 0)] = 1 << 1;
  v->theLabelVoxels[v->VoxelAddress(2, 0, 0)] = (1 << 1) | (1 << 3);
  v->theLabelVoxels[v->VoxelAddress(3, 0, 0)] = 1 << 3;
  const tagRGBTRIPLE plain{100, 155, 9};

  struct Case {
    const char* what;
    bool show, single;
    float alpha;
    tagRGBTRIPLE at1, at2, at3;
  };
  // alpha 0.5, labels 1 and 3: mean (30, 40, 50.5); blue floor(30 * 0.5 + 100 * 0.5) = 65,
  // green floor(20 + 77.5) = 97, red floor(25.25 + 4.5) = 29.
  const Case cases[] = {
      {"alpha 0 leaves the texels", true, false, 0.0f, plain, plain, plain},
      {"alpha 1, one label: its colour",
       true,
       false,
       1.0f,
       {10, 20, 30},
       {30, 40, 50},
       {50, 60, 71}},
      {"multi-label mean, blended", true, false, 0.5f, {55, 87, 19}, {65, 97, 29}, {75, 107, 40}},
      {"single-label mode: label 1 only", true, true, 0.5f, {55, 87, 19}, {55, 87, 19}, plain},
      {"labels hidden", false, false, 0.5f, plain, plain, plain},
  };
  for (const Case& c : cases) {
    ShowVolumeLabels = c.show;
    VolumeLabelsOpacity = c.alpha;
    v->undoSegMode = c.single;
    v->currentLabel = 1;
    for (bool gradient : {false, true}) {
      SliceGradientsShow = gradient;
      const TSliceTexture t = v->SliceTexture(0, 2);
      const tagRGBTRIPLE base = gradient ? v->mipLUT[0] : plain;
      auto expect = [&](const tagRGBTRIPLE& e) { return SameTexel(e, plain) ? base : e; };
      if (gradient && !SameTexel(c.at1, plain)) continue;  // blends over another base colour
      EXPECT_TRUE(SameTexel(Texel(t, 0, 0), base)) << c.what;
      EXPECT_TRUE(SameTexel(Texel(t, 1, 0), expect(c.at1))) << c.what << " label 1";
      EXPECT_TRUE(SameTexel(Texel(t, 2, 0), expect(c.at2))) << c.what << " labels 1 and 3";
      EXPECT_TRUE(SameTexel(Texel(t, 3, 0), expect(c.at3))) << c.what << " label 3";
    }
  }
  ResetVolumeRenderSettings();
}

TEST(SliceIsolines, HandWorkedCrossings)
{
  // One cell row of plane 2: voxel (0, 0) = 900, (1, 0) = 1100, the row above the same.
  auto v = MakeVolume(2, 2, 1, [](int x, int, int) { return x == 0 ? 900 : 1100; });
  ASSERT_TRUE(v);
  v->volThresholds = {1000, 1100};
  const TV3Array primary = v->SliceIsolines(0, 2, 0);
  ASSERT_EQ(primary.size(), 2u);
  // t = 1000.01 as a Single is 1000.010009765625: x = 0.500050048828125, + 0.5 centre.
  for (const vector3& p : primary) {
    EXPECT_FLOAT_EQ(p[0], float(0.500050048828125 + 0.5));
    EXPECT_FLOAT_EQ(p[2], 0.5f);
  }
  EXPECT_NE(primary[0][1], primary[1][1]);
  EXPECT_TRUE(v->SliceIsolines(0, 2, 1).empty()) << "a value equal to the threshold is below it";

  // A clip box one voxel wide along the columns gives no cells.
  v->clip[1][0] = 1;
  EXPECT_TRUE(v->SliceIsolines(0, 2, 0).empty());
  // Out of range: nothing.
  EXPECT_TRUE(v->SliceIsolines(1, 2, 0).empty());
}

TEST(SliceIsolines, SaddleRuleAndPlanes)
{
  // Corners 0 and 2 of the one cell above the threshold, 1 and 3 below.
  auto v = MakeVolume(2, 2, 1, [](int x, int y, int) { return x == y ? 200 : 0; });
  ASSERT_TRUE(v);
  v->volThresholds = {100, 100};
  auto cutsCorner = [](const TV3Array& s, size_t seg, float cx, float cy) {
    // Both ends of the segment lie half a voxel from the corner along one axis each.
    const vector3 &a = s[2 * seg], &b = s[2 * seg + 1];
    const float da = std::abs(a[0] - cx) + std::abs(a[1] - cy),
                db = std::abs(b[0] - cx) + std::abs(b[1] - cy);
    return std::abs(da - 0.5f) < 1e-3f && std::abs(db - 0.5f) < 1e-3f;
  };
  MCSplitsHighVoxels = true;  // the high corners 0 and 2 are cut off separately
  const TV3Array high = v->SliceIsolines(0, 2, 0);
  ASSERT_EQ(high.size(), 4u);
  EXPECT_TRUE(cutsCorner(high, 0, 0.5f, 0.5f) || cutsCorner(high, 1, 0.5f, 0.5f));
  EXPECT_TRUE(cutsCorner(high, 0, 1.5f, 1.5f) || cutsCorner(high, 1, 1.5f, 1.5f));
  MCSplitsHighVoxels = false;  // the low corners 1 and 3 are cut off; 0 and 2 stay joined
  const TV3Array low = v->SliceIsolines(0, 2, 0);
  ASSERT_EQ(low.size(), 4u);
  EXPECT_TRUE(cutsCorner(low, 0, 1.5f, 0.5f) || cutsCorner(low, 1, 1.5f, 0.5f));
  EXPECT_TRUE(cutsCorner(low, 0, 0.5f, 1.5f) || cutsCorner(low, 1, 0.5f, 1.5f));

  // Plane 0 lays the grid columns along z and rows along y; the slice sits at x = slice + 0.5.
  auto zRamp = MakeVolume(3, 2, 2, [](int, int, int z) { return 100 * z; });
  ASSERT_TRUE(zRamp);
  zRamp->volThresholds = {50, 50};
  const TV3Array p0 = zRamp->SliceIsolines(2, 0, 0);
  ASSERT_EQ(p0.size(), 2u);
  for (const vector3& p : p0) {
    EXPECT_FLOAT_EQ(p[0], 2.5f);
    EXPECT_NEAR(p[2], 0.5 + 0.5001, 1e-6);
  }
}

// Slice z = 12 of nibabel's anatomical volume at 9000: every vertex of the isolines is an
// edge crossing that skimage's find_contours finds too, and none is missed
// (tests/tools/slice_isoline_references.py).
TEST(SliceIsolines, CrossingsAgreeWithSkimageOnARealSlice)
{
  constexpr int nx = 33, ny = 41, nz = 25, slice = 12;
  std::ifstream raw(MORVANE_TEST_DATA "/volume/render/anatomical.raw", std::ios::binary);
  std::vector<uint16_t> voxels(size_t(nx) * ny * nz);
  raw.read(reinterpret_cast<char*>(voxels.data()), std::streamsize(voxels.size() * 2));
  ASSERT_TRUE(raw);
  auto v = MakeVolume(nx, ny, nz,
                      [&](int x, int y, int z) { return voxels[(size_t(z) * ny + y) * nx + x]; });
  ASSERT_TRUE(v);
  v->volThresholds = {9000, 9000};

  std::vector<std::pair<double, double>> reference;
  std::ifstream text(MORVANE_TEST_DATA "/volume/render/anatomical_isolines_z12.txt");
  for (double x, y; text >> x >> y;) reference.emplace_back(x, y);
  ASSERT_GT(reference.size(), 400u);

  const TV3Array segments = v->SliceIsolines(slice, 2, 0);
  std::vector<std::pair<double, double>> ours;
  for (const vector3& p : segments) {
    EXPECT_FLOAT_EQ(p[2], slice + 0.5f);
    // Voxel-centre coordinates: the grid index plus one half.
    ours.emplace_back(p[0] - 0.5, p[1] - 0.5);
  }
  auto near = [](const std::vector<std::pair<double, double>>& set, std::pair<double, double> q) {
    for (const auto& s : set)
      if (std::abs(s.first - q.first) < 1e-4 && std::abs(s.second - q.second) < 1e-4) return true;
    return false;
  };
  for (const auto& q : ours) EXPECT_TRUE(near(reference, q)) << q.first << " " << q.second;
  for (const auto& q : reference) EXPECT_TRUE(near(ours, q)) << q.first << " " << q.second;
}
