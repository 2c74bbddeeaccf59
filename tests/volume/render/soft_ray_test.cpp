// The software ray caster without a display: stage pattern and interpolation, and the
// pictures of an axis-aligned orthographic view against numpy
// (tests/tools/volume_render_references.py) on nibabel's anatomical volume and a ball.
#include "volume/render/soft_ray.h"

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/shader_programs.h"
#include "volume/render/soft_ray_shading.h"
#include "volume/render/volume_render_settings.h"
#include "volume/volume_samples.h"

namespace {

std::string ReadFixture(const std::string& name)
{
  std::string path = MORVANE_TEST_DATA;
  path.append("/volume/render/").append(name);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fixture volume, its window set and its histogram pass run (brick ranges).
std::unique_ptr<TRawVolume> LoadFixtureVolume(const std::string& name, uint16_t nx, uint16_t ny,
                                              uint16_t nz, uint16_t winMin, uint16_t winMax)
{
  auto v = std::make_unique<TRawVolume>();
  v->xnum = nx;
  v->ynum = ny;
  v->znum = nz;
  if (v->RestructureToBricksMetaBricks(ReadFixture(name + ".raw"), 0, 2, nullptr) != EC_NoError)
    return nullptr;
  v->theMatrix = MatrixIdentity4x4D();
  v->CalculateBoundingCoords();
  v->winMin = winMin;
  v->winMax = winMax;
  v->CalcWin16LookUp();
  v->CalculateHistogramForTransferFunct(nullptr);
  return v;
}

// Looking along +z: window pixel (i, j) is the ray through voxel centres (i, j, *).
TSoftRayView AxisView(const TRawVolume& v)
{
  TSoftRayView view;
  view.modelView = MatrixIdentity4x4D();
  T3DMatrixStack projection;
  projection.Ortho(0.5, v.xnum + 0.5, 0.5, v.ynum + 0.5, 1000, -1000);
  view.projection = projection.GetMatrix();
  view.viewport = {0, 0, v.xnum, v.ynum};
  return view;
}

enum class Mode { MIP, XRay, Iso, Transfer };

// Runs the 16 stages with nothing of the scene in front (depth 1.0 everywhere).
void RenderAll(TRawVolume& v, const TSoftRayView& view, Mode mode)
{
  v.ResizeRenderBuffers(view.viewport[2], view.viewport[3], true);
  std::fill(v.pixelDepthAr.begin(), v.pixelDepthAr.end(), 1.0f);
  for (int32_t stage = 1; stage <= ProgressiveStageCount; ++stage) switch (mode) {
      case Mode::MIP: v.CastMIPStage(stage, view); break;
      case Mode::XRay: v.CastAverageStage(stage, view); break;
      case Mode::Iso: v.CastIsosurfaceStage(stage, v.isoRender + 1, view); break;
      case Mode::Transfer: v.CastTransferStage(stage, view); break;
    }
}

// Largest difference of the alpha bytes from the fixture over the pixels whose rays lie
// inside the clip box (the last voxel column and row are outside it, and stay empty).
int AlphaDifference(const TRawVolume& v, const std::string& fixture)
{
  const std::string expected = ReadFixture(fixture);
  EXPECT_EQ(expected.size(), size_t(v.xnum) * v.ynum) << fixture;
  int worst = 0, shown = 0;
  for (int y = 0; y < v.ynum; ++y)
    for (int x = 0; x < v.xnum; ++x) {
      const size_t p = size_t(y) * v.xnum + size_t(x);
      if (x == v.xnum - 1 || y == v.ynum - 1) {
        EXPECT_EQ(v.renderAr[p][3], 0) << x << "," << y;
        continue;
      }
      worst = std::max(worst, std::abs(int(v.renderAr[p][3]) - int(uint8_t(expected[p]))));
      shown += v.renderAr[p][3] > 32;
    }
  EXPECT_GT(shown, v.xnum * v.ynum / 8) << fixture << ": the picture shows the volume";
  return worst;
}

class SoftRay : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetVolumeRenderSettings();
    RayJitter = false;
    ShaderGammaCorrection = true;
  }
  void TearDown() override { ResetVolumeRenderSettings(); }
};

TEST(SoftRayFrame, StageRayCounts)
{
  int32_t xs, ys, total = 0;
  EXPECT_EQ(TRawVolume::CalcTotalRayCount(1, 10, 7, xs, ys), 6);
  EXPECT_EQ(TRawVolume::CalcTotalRayCount(2, 10, 7, xs, ys), 4);
  EXPECT_EQ(TRawVolume::CalcTotalRayCount(6, 10, 7, xs, ys), 2);
  EXPECT_EQ(TRawVolume::CalcTotalRayCount(16, 10, 7, xs, ys), 3);
  EXPECT_EQ(xs, 3);
  for (int32_t s = 1; s <= 16; ++s) total += TRawVolume::CalcTotalRayCount(s, 10, 7, xs, ys);
  EXPECT_EQ(total, 70);
  total = 0;
  for (int32_t s = 1; s <= 16; ++s) total += TRawVolume::CalcTotalRayCount(s, 3, 2, xs, ys);
  EXPECT_EQ(total, 6);
  EXPECT_EQ(TRawVolume::CalcTotalRayCount(2, 3, 2, xs, ys), 0);
  EXPECT_EQ(TRawVolume::CalcTotalRayCount(17, 10, 7, xs, ys), 0);
}

TEST(SoftRayFrame, InterpolationOfAPartialPicture)
{
  TRawVolume v;
  v.ResizeRenderBuffers(9, 9, true);
  std::fill(v.hitVolumeAr.begin(), v.hitVolumeAr.end(), 1);
  std::vector<TRGBAPixel> image(81, TRGBAPixel{0, 0, 0, 0});
  auto at = [&](int x, int y) -> TRGBAPixel& { return image[size_t(y) * 9 + size_t(x)]; };
  at(0, 0) = {200, 10, 1, 0};
  at(4, 0) = {101, 20, 2, 0};
  at(0, 4) = {2, 20, 2, 1};
  at(4, 4) = {1, 10, 1, 1};
  at(8, 8) = {9, 9, 9, 9};
  v.InterpolateRendering16Opacity(1, 9, 9, image);
  EXPECT_EQ(at(2, 0)[0], 150);  // (200 + 101) div 2
  EXPECT_EQ(at(1, 0)[1], 12);  // 10 * 0.75 + 20 * 0.25 = 12.5, halves to even
  EXPECT_EQ(at(2, 2)[2], 2);  // (1 + 2 + 2 + 1) / 4 = 1.5
  EXPECT_EQ(at(2, 2)[3], 0);  // (0 + 0 + 1 + 1) / 4 = 0.5
  EXPECT_EQ(at(8, 3)[0], 0) << "beyond the last block column nothing is filled";
  EXPECT_EQ(at(8, 8)[0], 9);

  std::vector<TRGBAPixel> missed(81, TRGBAPixel{0, 0, 0, 0});
  missed[4] = {50, 50, 50, 50};
  v.hitVolumeAr[0] = 0;  // the block's stage-1 ray missed
  v.InterpolateRendering16Opacity(1, 9, 9, missed);
  EXPECT_EQ(missed[2][0], 0);
  std::vector<TRGBAPixel> small(16, TRGBAPixel{7, 7, 7, 7});
  small[1] = {0, 0, 0, 0};
  v.InterpolateRendering16Opacity(1, 4, 4, small);
  EXPECT_EQ(small[1][0], 0) << "a picture narrower than 5 is not interpolated";
}

// A linear ramp v = 20x + 40y + 8 (all sums even, so no rounding) is filled back
// exactly after every partial stage, whatever pixels are cast; a cast pixel is never
// changed, and the later rules read it as it is.
TEST(SoftRayFrame, InterpolationRebuildsALinearRampAfterEveryStage)
{
  TRawVolume v;
  v.ResizeRenderBuffers(5, 5, true);
  std::fill(v.hitVolumeAr.begin(), v.hitVolumeAr.end(), 1);
  const auto ramp = [](int x, int y) { return uint8_t(20 * x + 40 * y + 8); };
  const auto castBy = [](int x, int y, int stage) {
    for (int s = 1; s <= stage; ++s)
      if (StageOffsetX[size_t(s)] == x % 4 && StageOffsetY[size_t(s)] == y % 4) return true;
    return false;
  };
  for (int stage = 1; stage <= 16; ++stage) {
    std::vector<TRGBAPixel> image(25, TRGBAPixel{0, 0, 0, 0});
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        if (castBy(x, y, stage)) image[size_t(y * 5 + x)] = {ramp(x, y), 0, 0, 255};
    v.InterpolateRendering16Opacity(stage, 5, 5, image);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool filled = stage < 16 || castBy(x, y, stage);
        EXPECT_EQ(image[size_t(y * 5 + x)][0], filled ? ramp(x, y) : 0)
            << "stage " << stage << " pixel " << x << "," << y;
      }
  }
  // After stage 12 pixel (2, 3) (cast in 14) is the mean of (1, 3) and (3, 3), both cast.
  std::vector<TRGBAPixel> image(25, TRGBAPixel{0, 0, 0, 0});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      if (castBy(x, y, 12)) image[size_t(y * 5 + x)] = {ramp(x, y), 0, 0, 255};
  image[3 * 5 + 1][0] = 200;
  v.InterpolateRendering16Opacity(12, 5, 5, image);
  EXPECT_EQ(image[3 * 5 + 1][0], 200);
  EXPECT_EQ(image[3 * 5 + 2][0], (200 + ramp(3, 3)) / 2);
}

TEST_F(SoftRay, MaximumIntensityMatchesNumpy)
{
  for (const auto& [name, nx, ny, nz, lo, hi] :
       {std::tuple<const char*, int, int, int, int, int>{"anatomical", 33, 41, 25, 610, 8610},
        {"ball", 40, 40, 40, 0, 2000}}) {
    auto v = LoadFixtureVolume(name, uint16_t(nx), uint16_t(ny), uint16_t(nz), uint16_t(lo),
                               uint16_t(hi));
    ASSERT_TRUE(v);
    v->renderingMode = vrmMIP;
    RenderAll(*v, AxisView(*v), Mode::MIP);
    EXPECT_LE(AlphaDifference(*v, std::string(name) + "_mip_z.raw"), 1) << name;
  }
}

TEST_F(SoftRay, XRayMatchesItsFormula)
{
  for (const auto& [name, nx, ny, nz, lo, hi] :
       {std::tuple<const char*, int, int, int, int, int>{"anatomical", 33, 41, 25, 610, 8610},
        {"ball", 40, 40, 40, 0, 2000}}) {
    auto v = LoadFixtureVolume(name, uint16_t(nx), uint16_t(ny), uint16_t(nz), uint16_t(lo),
                               uint16_t(hi));
    ASSERT_TRUE(v);
    RenderAll(*v, AxisView(*v), Mode::XRay);
    EXPECT_LE(AlphaDifference(*v, std::string(name) + "_xray_z.raw"), 1) << name;
  }
}

TEST_F(SoftRay, BrightnessLabelsAndSceneDepth)
{
  auto v = LoadFixtureVolume("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  const TSoftRayView view = AxisView(*v);
  MIPDetailBright = 10;  // doubles: saturates at half the largest value
  RenderAll(*v, view, Mode::MIP);
  EXPECT_EQ(v->renderAr[20 * 40 + 20][3], 255);
  MIPDetailBright = 0;

  v->renderingObject = 1;  // selected voxels only, and the volume has no labels
  RenderAll(*v, view, Mode::MIP);
  EXPECT_EQ(v->renderAr[20 * 40 + 20][3], 0);
  RenderAll(*v, view, Mode::XRay);
  EXPECT_EQ(v->renderAr[20 * 40 + 20][3], 0);
  v->renderingObject = 0;

  // Scene geometry nearer than the volume under one pixel hides it there.
  v->ResizeRenderBuffers(40, 40, true);
  std::fill(v->pixelDepthAr.begin(), v->pixelDepthAr.end(), 1.0f);
  v->pixelDepthAr[20 * 40 + 20] = 0.25f;  // eye z -500: in front of the box
  for (int32_t stage = 1; stage <= 16; ++stage) v->CastMIPStage(stage, view);
  EXPECT_EQ(v->hitVolumeAr[20 * 40 + 20], 0);
  EXPECT_EQ(v->renderAr[20 * 40 + 20][3], 0);
  EXPECT_GT(v->renderAr[20 * 40 + 21][3], 200);
}

// Only a depth of exactly 1.0 means nothing of the scene lies under a pixel; the stage's
// rays follow its pixel pattern.
TEST_F(SoftRay, StageRaysTakeTheSceneOnlyWhereSomethingWasDrawn)
{
  auto v = LoadFixtureVolume("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->ResizeRenderBuffers(40, 40, true);
  std::fill(v->pixelDepthAr.begin(), v->pixelDepthAr.end(), 1.0f);
  v->pixelDepthAr[22 * 40 + 22] = 0.9999f;  // stage 2 casts (2, 2) of every block
  std::vector<TCastRayGeometry> geometry;
  const std::vector<TRayCast> rays = StageRays(*v, PrepareSoftRays(*v, AxisView(*v)), 2, geometry);
  ASSERT_EQ(rays.size(), 100u);
  ASSERT_EQ(geometry.size(), rays.size());
  for (const TRayCast& r : rays) {
    ASSERT_EQ(r.x % 4, 2);
    ASSERT_EQ(r.y % 4, 2);
    const int32_t p = r.y * 40 + r.x;
    EXPECT_EQ(r.geometricIdx, p == 22 * 40 + 22 ? p : -1) << r.x << "," << r.y;
  }
}

TEST_F(SoftRay, IsosurfaceAndTransferFunctionFindTheBall)
{
  auto v = LoadFixtureVolume("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  const TSoftRayView view = AxisView(*v);
  v->volThresholds = {1000, 1500};
  v->volThresholdsTransparency = {0, 0};
  v->isoRender = 0;
  RenderAll(*v, view, Mode::Iso);
  // The 1000 level of the ball is the sphere of radius 13 about (19.3, 20.1).
  for (int x = 0; x < 39; ++x) {
    const double r = std::hypot(x - 19.3, 20 - 20.1);
    const uint8_t a = v->renderAr[20 * 40 + size_t(x)][3];
    if (r < 12.5) {
      EXPECT_EQ(a, 255) << x;
    } else if (r > 13.5) {
      EXPECT_EQ(a, 0) << x;
    }
  }
  RenderAll(*v, view, Mode::Iso);
  v->isoRender = -1;  // no threshold selected
  RenderAll(*v, view, Mode::Iso);
  EXPECT_EQ(v->renderAr[20 * 40 + 20][3], 0);

  // A transfer function that makes the ball's core (greys 200..255) opaque.
  v->theLUT.assign(256 * 256, TTransferQuad{});
  v->theSimpleLUT.fill(false);
  for (size_t g = 200; g < 256; ++g) {
    v->theSimpleLUT[g] = true;
    for (size_t G = 0; G < 256; ++G) v->theLUT[g * 256 + G] = {{255, 255, 255, 0}, 1.0f};
  }
  for (THierarchicalBrick& b : v->theHBricks) b.empty = b.maxRaw < 200;
  RenderAll(*v, view, Mode::Transfer);
  EXPECT_GE(v->renderAr[20 * 40 + 20][3], 250);
  EXPECT_EQ(v->renderAr[20 * 40 + 2][3], 0);
}

// A flat transfer function over a uniform volume: every sample has gradient class 0, so
// it adds opacity f x 0.25 per step but no light, and the ray stops once its opacity
// reaches 0.98. By hand: one step of 4 voxels saturates (255); steps of 4 at opacity 0.2
// give 0.8, 0.96, 0.992 (253); steps of 1 at 0.25 give 1 - 0.75^14 = 0.982 (250). With
// every brick transparent the ray crosses the box and writes nothing but zeros.
TEST_F(SoftRay, TransferFunctionOpacityPerStepAndUnlitFlatSamples)
{
  BuildSRGBTables();
  const TLightSettings savedLight = LightSettings;
  LightSettings.lightIntensity = 100;
  LightSettings.skylightIntensity = 100;
  auto v = std::make_unique<TRawVolume>();
  v->xnum = v->ynum = v->znum = 20;
  std::string voxels;
  for (int i = 0; i < 20 * 20 * 20; ++i) voxels += std::string{char(1000 & 0xFF), char(1000 >> 8)};
  ASSERT_EQ(v->RestructureToBricksMetaBricks(voxels, 0, 2, nullptr), EC_NoError);
  v->theMatrix = MatrixIdentity4x4D();
  v->CalculateBoundingCoords();
  v->winMin = 0;
  v->winMax = 1000;
  v->CalcWin16LookUp();
  v->CalculateHistogramForTransferFunct(nullptr);
  const TSoftRayView view = AxisView(*v);
  AdaptiveRayStep = false;
  v->theSimpleLUT.fill(false);
  v->theSimpleLUT[255] = true;
  for (THierarchicalBrick& b : v->theHBricks) b.empty = false;
  const size_t centre = 10 * 20 + 10;
  for (const auto& [sampling, opacity, alpha] :
       {std::tuple<int32_t, float, int>{0, 0.25f, 255}, {0, 0.2f, 253}, {2, 0.25f, 250}}) {
    VoxelSampling = sampling;
    v->theLUT.assign(256 * 256, TTransferQuad{});
    for (size_t G = 0; G < 256; ++G) v->theLUT[255 * 256 + G] = {{255, 255, 255, 0}, opacity};
    RenderAll(*v, view, Mode::Transfer);
    const TRGBAPixel p = v->renderAr[centre];
    EXPECT_EQ(int(p[3]), alpha) << sampling << " " << opacity;
    EXPECT_EQ(int(p[0]) + p[1] + p[2], 0) << "no light on a flat sample";
  }
  for (THierarchicalBrick& b : v->theHBricks) b.empty = true;
  for (int32_t stage = 1; stage <= ProgressiveStageCount; ++stage)
    v->CastTransferStage(stage, view);
  EXPECT_EQ(v->renderAr[centre], (TRGBAPixel{0, 0, 0, 0}));
  EXPECT_EQ(v->hitVolumeAr[centre], 1);

  // Where the same table meets a surface (the ball's core), the sample is lit.
  auto ball = LoadFixtureVolume("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(ball);
  ball->theSimpleLUT.fill(false);
  ball->theLUT.assign(256 * 256, TTransferQuad{});
  for (size_t g = 200; g < 256; ++g) {
    ball->theSimpleLUT[g] = true;
    for (size_t G = 0; G < 256; ++G) ball->theLUT[g * 256 + G] = {{255, 255, 255, 0}, 1.0f};
  }
  for (THierarchicalBrick& b : ball->theHBricks) b.empty = false;
  RenderAll(*ball, AxisView(*ball), Mode::Transfer);
  EXPECT_GT(int(ball->renderAr[20 * 40 + 20][0]), 0);
  LightSettings = savedLight;
}

// A ramp across x (voxel x holds 100 x, window 0..1100): rays along z see one intensity
// and, inside the ramp, a gradient of about 46 bytes (class 27); at x 0 the border gives
// a class below 16. At opacity 0.22 a sample takes 0.88 at the step of 4 voxels and
// 0.44 at the refined step of 2; a ray ends at 0.98 without adjusting the step. By hand:
// base steps only give 1 - 0.12^2 = 0.9856 (251). The step carries from ray to ray: in
// stage 1 row 8 the ray at x 4 follows the border ray, so one base sample and then refined
// ones give 1 - 0.12 x 0.56^4 = 0.9882 (252); the ray at x 8 follows it and is refined
// from its first sample, 1 - 0.56^7 = 0.9827 (251).
TEST_F(SoftRay, AdaptiveStepRefinesOnlyAfterAHighGradientSample)
{
  auto v = std::make_unique<TRawVolume>();
  v->xnum = 12;
  v->ynum = v->znum = 20;
  std::string voxels;
  for (int z = 0; z < 20; ++z)
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 12; ++x) voxels += std::string{char(100 * x & 0xFF), char(100 * x >> 8)};
  ASSERT_EQ(v->RestructureToBricksMetaBricks(voxels, 0, 2, nullptr), EC_NoError);
  v->theMatrix = MatrixIdentity4x4D();
  v->CalculateBoundingCoords();
  v->winMin = 0;
  v->winMax = 1100;
  v->CalcWin16LookUp();
  v->CalculateHistogramForTransferFunct(nullptr);
  v->theSimpleLUT.fill(true);
  v->theLUT.assign(256 * 256, TTransferQuad{{255, 255, 255, 0}, 0.22f});
  for (THierarchicalBrick& b : v->theHBricks) b.empty = false;
  VoxelSampling = 0;
  const TSoftRayView view = AxisView(*v);
  for (const auto& [adaptive, afterBorder, afterRamp] :
       {std::tuple<bool, int, int>{false, 251, 251}, {true, 252, 251}}) {
    AdaptiveRayStep = adaptive;
    v->ResizeRenderBuffers(12, 20, true);
    std::fill(v->pixelDepthAr.begin(), v->pixelDepthAr.end(), 1.0f);
    v->CastTransferStage(1, view);
    EXPECT_EQ(int(v->renderAr[8 * 12 + 4][3]), afterBorder) << adaptive;
    EXPECT_EQ(int(v->renderAr[8 * 12 + 8][3]), afterRamp) << adaptive;
  }
}

// The ball's 1000 level (radius 13) lies about half a voxel outside its 1500 level
// (radius 12.45). Along the centre ray: the outer surface first, then peeled one
// by one the inner near side, the inner far side, the outer far side, then nothing; two
// equal thresholds show the secondary's colour.
TEST_F(SoftRay, IsosurfacePeelingAndTheSecondaryOfTwoEqualThresholds)
{
  auto v = LoadFixtureVolume("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  const TSoftRayView view = AxisView(*v);
  v->volThresholdsTransparency = {0, 0};
  // Plain textures, which take no light: red for the primary, green for the secondary.
  BuildSRGBTables();
  for (size_t j = 0; j < 2; ++j) {
    v->isoLinesTexture[j] = "plain.png";
    v->isoLinesTextureData[j].fill(
        {.rgbtBlue = 0, .rgbtGreen = uint8_t(255 * j), .rgbtRed = uint8_t(255 * (1 - j))});
  }
  v->isoRender = 2;
  auto centre = [&](int32_t peel) {
    v->peelingCount = peel;
    RenderAll(*v, view, Mode::Iso);
    const TRGBAPixel p = v->renderAr[20 * 40 + 20];
    if (p[3] == 0) return 'n';
    EXPECT_EQ(p[3], 255) << "peel " << peel;
    return p[0] > p[1] ? 'r' : (p[1] > p[0] ? 'g' : '?');
  };
  v->volThresholds = {1000, 1500};
  std::string seen;
  for (int32_t peel = 0; peel <= 4; ++peel) seen += centre(peel);
  EXPECT_EQ(seen, "rggrn") << "outer, inner, inner far side, outer far side, nothing";
  v->volThresholds = {1000, 1000};
  EXPECT_EQ(centre(0), 'g') << "the secondary threshold's hit comes first";
  // A fully transparent secondary still takes the cell's one hit: the primary's hit at the
  // same point is dropped, near and far, and nothing shows.
  v->volThresholdsTransparency = {0, 1};
  EXPECT_EQ(centre(0), 'n');
}

// Values falling along the rays, 1900 - 100 z: at the threshold 1900 only the first cell
// holds the surface, and its entry value equals the threshold exactly, which counts as a
// crossing there; every later cell lies wholly below it.
TEST_F(SoftRay, IsosurfaceAtTheEntryValueOfACell)
{
  auto v = std::make_unique<TRawVolume>();
  v->xnum = v->ynum = v->znum = 20;
  std::string voxels;
  for (int z = 0; z < 20; ++z)
    for (int i = 0; i < 20 * 20; ++i) {
      const int value = 1900 - 100 * z;
      voxels += std::string{char(value & 0xFF), char(value >> 8)};
    }
  ASSERT_EQ(v->RestructureToBricksMetaBricks(voxels, 0, 2, nullptr), EC_NoError);
  v->theMatrix = MatrixIdentity4x4D();
  v->CalculateBoundingCoords();
  v->winMin = 0;
  v->winMax = 1900;
  v->CalcWin16LookUp();
  v->CalculateHistogramForTransferFunct(nullptr);
  v->volThresholdsTransparency = {0, 0};
  v->isoRender = 0;
  for (const auto& [threshold, alpha] : {std::pair{1900, 255}, {1901, 0}}) {
    v->volThresholds = {threshold, 5000};
    RenderAll(*v, AxisView(*v), Mode::Iso);
    EXPECT_EQ(int(v->renderAr[10 * 20 + 10][3]), alpha) << threshold;
  }
}

// Along the centre ray the ball's near 1000 surface lies at voxel z 6.7. Surfaces take the
// current label's colour where their cell's voxel carries it, and their threshold's colour
// without a current label; scene geometry between the box's face and the surface ends the
// ray with nothing gathered.
TEST_F(SoftRay, IsosurfaceLabelColourAndSceneGeometryInFront)
{
  auto v = LoadFixtureVolume("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->AddLabels());
  const TSoftRayView view = AxisView(*v);
  BuildSRGBTables();
  const TLightSettings savedLight = LightSettings;
  LightSettings.lightIntensity = 0;  // sky light only: the colour's own channel alone is lit
  LightSettings.skylightIntensity = 100;
  v->volThresholds = {1000, 1500};
  v->volThresholdsTransparency = {0, 0};
  v->isoLinesColors[0] = {.rgbtBlue = 0, .rgbtGreen = 0, .rgbtRed = 255};
  v->theLabelsInfo[0].color = {.rgbtBlue = 0, .rgbtGreen = 255, .rgbtRed = 0};
  std::fill(v->theLabelVoxels.begin(), v->theLabelVoxels.end(), uint8_t(1));
  v->isoRender = 0;
  const auto centre = [&] { return v->renderAr[20 * 40 + 20]; };

  v->currentLabel = 0;
  RenderAll(*v, view, Mode::Iso);
  EXPECT_EQ(centre()[3], 255);
  EXPECT_GT(centre()[1], 64);
  EXPECT_EQ(centre()[0], 0) << "the label's colour";
  v->currentLabel = -1;
  RenderAll(*v, view, Mode::Iso);
  EXPECT_GT(centre()[0], 64);
  EXPECT_EQ(centre()[1], 0) << "the threshold's colour";

  // Window depth of voxel z: ortho from eye z -1000 to 1000, the voxel centre at z + 0.5.
  const auto depthOf = [](double z) { return float(((z + 0.5) / 1000 + 1) / 2); };
  for (const auto& [z, alpha] : {std::pair{3.0, 0}, {12.0, 255}}) {
    v->ResizeRenderBuffers(40, 40, true);
    std::fill(v->pixelDepthAr.begin(), v->pixelDepthAr.end(), 1.0f);
    v->pixelDepthAr[20 * 40 + 20] = depthOf(z);
    for (int32_t stage = 1; stage <= ProgressiveStageCount; ++stage)
      v->CastIsosurfaceStage(stage, 1, view);
    EXPECT_EQ(v->hitVolumeAr[20 * 40 + 20], 1) << "geometry at z " << z;
    EXPECT_EQ(centre()[3], alpha) << "geometry at z " << z;
  }
  LightSettings = savedLight;
}

// Depth cueing over 20 voxels from a start plane 10000 units before the ball: voxel k of
// the centre ray lies k + 0.5 beyond 10000 and weighs (20 - (k + 0.5)) / 20, so the far
// half is never seen; the best weighted voxel is k = 8 (1856 x 0.575 = 1067.2 of 2000, byte
// 136 from the ball's formula). A depth range of 0 becomes 1. With gamma 0 the X-ray sum
// counts every sample (e each): 40 voxels of path give 1 - exp(-4) = 0.98, byte 250.
TEST_F(SoftRay, DepthCueingAndAnXRayGammaOfZero)
{
  auto v = LoadFixtureVolume("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  TSoftRayView view = AxisView(*v);
  T3DMatrixStack projection;
  projection.Ortho(0.5, 40.5, 0.5, 40.5, 10000, -1000);
  view.projection = projection.GetMatrix();
  RenderAll(*v, view, Mode::MIP);
  EXPECT_EQ(v->renderAr[20 * 40 + 20][3], 255);
  MIPDepthCueOn = true;
  MIPDepthCue = 20;
  RenderAll(*v, view, Mode::MIP);
  EXPECT_NEAR(v->renderAr[20 * 40 + 20][3], 136, 1);
  MIPDepthCue = 0;
  RenderAll(*v, view, Mode::MIP);
  EXPECT_EQ(MIPDepthCue, 1.0f);
  MIPDepthCueOn = false;

  v->xrayGamma = 0;
  v->xrayBright = 0.1f;
  RenderAll(*v, AxisView(*v), Mode::XRay);
  EXPECT_NEAR(v->renderAr[20 * 40 + 2][3], 250, 1) << "an empty voxel counts as much as the ball";
  EXPECT_NEAR(v->renderAr[20 * 40 + 20][3], 250, 1);
}

}  // namespace

// Every pixel a ray reached shows the colour table's entry at its result byte, which is
// also its alpha: the MIP encodes it to sRGB only when the framebuffer does not, the X-ray
// mode always decodes it. A label filter that takes nothing leaves entry 0 at alpha 0.
TEST_F(SoftRay, PixelsTakeTheColourTableEntryOfTheirResult)
{
  auto v = LoadFixtureVolume("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  for (size_t g = 0; g < 256; ++g) v->mipLUT[g] = {uint8_t(g), uint8_t(255 - g), 9};
  const auto same = [](const std::array<uint8_t, 256>& table) {
    return [&table](uint8_t c) { return table[c]; };
  };
  const auto plain = [](uint8_t c) { return c; };
  const auto expectColours = [&](const auto& colour, const char* what) {
    int reached = 0, bright = 0, wrong = 0;
    for (size_t p = 0; p < v->renderAr.size(); ++p) {
      if (!v->hitVolumeAr[p]) continue;
      const uint8_t b = v->renderAr[p][3];
      const tagRGBTRIPLE& c = v->mipLUT[b];
      wrong += v->renderAr[p][0] != colour(c.rgbtRed) || v->renderAr[p][1] != colour(c.rgbtGreen) ||
               v->renderAr[p][2] != colour(c.rgbtBlue);
      ++reached;
      bright += b > 32;
    }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_GT(reached, 1000) << what;
    return bright;
  };
  const TSoftRayView view = AxisView(*v);
  for (const bool encode : {true, false}) {
    ShaderGammaCorrection = encode;
    RenderAll(*v, view, Mode::MIP);
    const char* what = encode ? "MIP encoded" : "MIP as it stands";
    EXPECT_GT(encode ? expectColours(same(LinearToSRGBTable), what) : expectColours(plain, what),
              100);
    RenderAll(*v, view, Mode::XRay);
    EXPECT_GT(expectColours(same(SRGBToLinearTable), "X-ray"), 100);
  }
  ASSERT_NE(LinearToSRGBTable[9], 9) << "the tables tell the paths apart";

  v->renderingObject = 1;  // selected voxels only, and the volume has no labels
  ShaderGammaCorrection = false;
  RenderAll(*v, view, Mode::MIP);
  EXPECT_EQ(expectColours(plain, "MIP, nothing accepted"), 0);
  RenderAll(*v, view, Mode::XRay);
  EXPECT_EQ(expectColours(same(SRGBToLinearTable), "X-ray, nothing accepted"), 0);
  const size_t centre = 20 * 40 + 20;
  EXPECT_EQ(v->renderAr[centre][3], 0);
  EXPECT_EQ(v->renderAr[centre][1], SRGBToLinearTable[255]);
}

TEST(SoftRaySetup, DirectionShininessAndVoxelSizeRules)
{
  TRawVolume v;
  v.xnum = v.ynum = v.znum = 10;
  v.theMatrix = MatrixIdentity4x4D();
  v.CalculateBoundingCoords();
  // Looking straight along z: the zero x and y components become 1e-5 before the
  // direction is scaled to one voxel per step along z.
  TSoftRayView view;
  view.modelView = MatrixIdentity4x4D();
  T3DMatrixStack projection;
  projection.Ortho(0, 10, 0, 10, 1000, -1000);  // depth 0..1 spans 2000 units of z
  view.projection = projection.GetMatrix();
  view.viewport = {0, 0, 10, 10};
  const TSoftRaySetup s = PrepareSoftRays(v, view);
  EXPECT_EQ(s.h, 2);
  EXPECT_EQ(std::fabs(s.D[2]), 1.0f);
  EXPECT_NEAR(s.D[0], 1e-5 / 2000, 1e-12);
  EXPECT_NEAR(s.D[1], 1e-5 / 2000, 1e-12);
  EXPECT_FLOAT_EQ(s.hi[0], 10 - 1.0001f);

  // 2^(13 s) - 1 inside 0..1, no specular light outside it.
  for (const auto& [shininess, exponent] :
       {std::pair{0.0f, 0.0f}, {0.5f, 89.5097f}, {1.0f, 8191.0f}, {1.5f, 0.0f}, {-0.1f, 0.0f}}) {
    v.FShininessFactor = shininess;
    EXPECT_NEAR(PrepareLighting(v).specExp, exponent, 1e-3) << shininess;
  }
  // Anisotropic voxels scale the normals; a zero voxel size leaves them unscaled.
  v.theMatrix[0] = 2;
  EXPECT_FLOAT_EQ(PrepareLighting(v).invPix[0], 0.5f);
  v.theMatrix[10] = 0;
  EXPECT_EQ(PrepareLighting(v).invPix, (vec3f{1, 1, 1}));

  // The +1 neighbour of the last voxel mirrors to n - 2.
  EXPECT_EQ(UpperNeighbour(9, 10), 8);
  EXPECT_EQ(UpperNeighbour(3, 10), 4);
}

namespace {

// Looking along +z with the near plane at voxel z -1000.5 (or at 4.5 inside the box):
// window pixel (i, j) casts the ray through voxel centres (i, j, *).
TSoftRayView ViewAlongZFrom(double nearPlane)
{
  TSoftRayView view;
  view.modelView = MatrixIdentity4x4D();
  T3DMatrixStack projection;
  projection.Ortho(0.5, 10.5, 0.5, 10.5, nearPlane, -1000);
  view.projection = projection.GetMatrix();
  view.viewport = {0, 0, 10, 10};
  return view;
}

}  // namespace

TEST(SoftRaySetup, RaysEnterTheClipBoxStartInsideItOrMissIt)
{
  auto v = MakeVolume(10, 10, 10, [](int x, int, int) { return 100 * x; });
  ASSERT_TRUE(v);
  v->theMatrix = MatrixIdentity4x4D();
  v->CalculateBoundingCoords();
  v->winMin = 0;
  v->winMax = 900;
  v->CalcWin16LookUp();
  v->CalculateHistogramForTransferFunct(nullptr);
  v->clip[0][2] = 2;
  v->ResizeRenderBuffers(10, 10, true);
  std::fill(v->pixelDepthAr.begin(), v->pixelDepthAr.end(), 1.0f);
  // Depth d lies at eye z 2000 d - 1000, voxel z 2000 d - 1000.5.
  v->pixelDepthAr[5 * 10 + 5] = 0.45f;  // voxel z -100.5: in front of the box
  v->pixelDepthAr[5 * 10 + 1] = 0.502f;  // voxel z 3.5: inside, beyond the entry
  std::vector<TCastRayGeometry> geometry;
  // Stage 5 casts pixels (1, 5, 9) x (1, 5, 9).
  const TSoftRayView outside = ViewAlongZFrom(1000);
  const std::vector<TRayCast> rays = StageRays(*v, PrepareSoftRays(*v, outside), 5, geometry);
  ASSERT_EQ(rays.size(), 9u);
  for (size_t i = 0; i < rays.size(); ++i) {
    const TRayCast& r = rays[i];
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
    if (r.x == 9 || r.y == 9) {
      // x = 9 lies above the box maximum 8.9999: the crossing of the front face misses.
      EXPECT_FALSE(r.hitVolume);
    } else if (r.x == 5 && r.y == 5) {
      EXPECT_FALSE(r.hitVolume) << "the scene hides the volume";
    } else {
      ASSERT_TRUE(r.hitVolume);
      EXPECT_EQ(r.coords[2], 2.0f) << "on the clip box's front face";
      EXPECT_NEAR(r.coords[0], r.x, 1e-4);
      EXPECT_NEAR(r.coords[1], r.y, 1e-4);
    }
    if (r.x == 1 && r.y == 5) {
      EXPECT_EQ(r.geometricIdx, 51);
      EXPECT_NEAR(geometry[i].coords[2], 3.5, 1e-3);
    }
  }
  const std::vector<TRayCast> inside =
      StageRays(*v, PrepareSoftRays(*v, ViewAlongZFrom(-5)), 5, geometry);
  ASSERT_TRUE(inside[0].hitVolume);
  EXPECT_NEAR(inside[0].coords[2], 4.5, 1e-4) << "the start point itself";
  EXPECT_NEAR(inside[0].coords[0], 1, 1e-4);

  // A ray that misses marks its pixel and leaves what the pixel held.
  v->renderAr[5 * 10 + 5] = {7, 7, 7, 7};
  v->renderAr[9 * 10 + 1] = {8, 8, 8, 8};
  v->CastMIPStage(5, outside);
  EXPECT_EQ(v->renderAr[5 * 10 + 5], (TRGBAPixel{7, 7, 7, 7}));
  EXPECT_EQ(v->renderAr[9 * 10 + 1], (TRGBAPixel{8, 8, 8, 8}));
  EXPECT_EQ(v->hitVolumeAr[5 * 10 + 5], 0);
  EXPECT_EQ(v->hitVolumeAr[1 * 10 + 1], 1);
}

// By hand: gradients of the ramp 3x + 5y are central differences, not halved (6, 10, 0),
// mirrored at voxel 0 where the -1 neighbour is voxel 1; a lit colour byte c takes
// (ambient + diffuse) c + specular only where the light and the eye share a side.
TEST(SoftRaySetup, GradientsMirrorAtTheBorderAndLightNeedsEyeAndLightOnOneSide)
{
  auto v = MakeVolume(8, 8, 8, [](int x, int y, int) { return 3 * x + 5 * y; });
  ASSERT_TRUE(v);
  const vec3f inner = CellGradient(*v, {3.5f, 4.25f, 2.0f}, false);
  EXPECT_FLOAT_EQ(inner[0], 6);
  EXPECT_FLOAT_EQ(inner[1], 10);
  EXPECT_FLOAT_EQ(inner[2], 0);
  // Corner x = 0 has v(1) - v(1) = 0, corner x = 1 has v(2) - v(0) = 6.
  EXPECT_FLOAT_EQ(CellGradient(*v, {0.25f, 4, 4}, false)[0], 1.5f);

  TSoftLighting l;
  l.invPix = {0.5f, 1, 1};
  const vec3f n = UnitNormal(l, inner);  // (3, 10, 0) / sqrt(109)
  EXPECT_NEAR(n[0], 3 / std::sqrt(109.0), 5e-3);
  EXPECT_NEAR(n[1], 10 / std::sqrt(109.0), 5e-3);

  l.L = l.V = l.H = {0, 0, 1};
  l.specExp = 1;
  l.lightIntensity = 100;
  l.skylightIntensity = 50;
  const std::array<uint8_t, 3> colour{200, 100, 0};
  // diffuse 1/255, ambient 50% x 0.5 / 255, specular 0.1 x 0.0371.
  TRayColor lit;
  ShadeAndComposite(l, {0, 0, 1}, colour, 0.5f, false, lit);
  EXPECT_NEAR(lit.r, 0.5 * (1.25 / 255 * 200 + 0.00371), 1e-6);
  EXPECT_NEAR(lit.b, 0.5 * 0.00371, 1e-6) << "the specular part is white";
  EXPECT_FLOAT_EQ(lit.w, 0.5f);
  ShadeAndComposite(l, {0, 0, 1}, colour, 0.5f, false, lit);
  EXPECT_FLOAT_EQ(lit.w, 0.75f) << "front to back: (1 - 0.5) x 0.5 more";
  // The eye behind the surface: ambient only.
  l.V = {0, 0, -1};
  TRayColor behind;
  ShadeAndComposite(l, {0, 0, 1}, colour, 1, false, behind);
  EXPECT_NEAR(behind.r, 0.25 / 255 * 200, 1e-6);
  TRayColor flat;
  ShadeAndComposite(l, {0, 0, 1}, colour, 1, true, flat);
  EXPECT_EQ(flat.r + flat.g + flat.b, 0) << "a flat sample takes no light";
}
