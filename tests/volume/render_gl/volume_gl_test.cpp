// GPU ray casting and the software picture in a real OpenGL 3.3 core context: every
// volume program builds, the GPU maximum-intensity projection read back from the frame
// buffer matches numpy (tests/tools/volume_render_references.py), failing texture
// uploads are reported once and not retried, and the software stages show their picture.
#include <cmath>

#include <gtest/gtest.h>

#include "render/gl_entry_points.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "volume/render/soft_ray.h"
#include "volume/render/soft_ray_present.h"
#include "volume/render/volume_render_settings.h"
#include "volume/render/volume_shaders.h"
#include "volume/render_gl/volume_gl_fixture.h"

namespace {

struct Fixture {
  const char* name;
  uint16_t nx, ny, nz, lo, hi;
};
constexpr Fixture Fixtures[] = {{"anatomical", 33, 41, 25, 610, 8610},
                                {"ball", 40, 40, 40, 0, 2000}};

}  // namespace

TEST_F(VolumeGLTest, EveryVolumeProgramBuilds)
{
  for (const TVolumeProgramEntry& e : VolumeShaderPrograms) EXPECT_NE(e.program, 0u);
  EXPECT_TRUE(console.posts.empty()) << console.posts.front();
  EXPECT_EQ(JitterPattern.size(), size_t(JitterSize * JitterSize));
  EXPECT_EQ(std::count(JitterPattern.begin(), JitterPattern.end(), 255), 0);
  const auto encoded = AssembleVolumeShaderSources(true);
  EXPECT_NE(encoded[vpMIP].find("pow(outColor, vec4(1.0 / 2.2))"), std::string::npos);
  EXPECT_NE(encoded[vpTransfer2DLit].find("pow(outColor.rgb, vec3(1.0 / 2.2))"), std::string::npos);
  for (const std::string& source : AssembleVolumeShaderSources(false))
    EXPECT_EQ(source.find("2.2"), std::string::npos);
}

// A program that does not build (the vertex source as its fragment shader compiles but
// has no fragment main to link) stays 0 with one console message, its link error; the
// other six build, and deleting twice leaves the table at 0.
TEST_F(VolumeGLTest, AProgramThatFailsToBuildIsReportedOnceAndTheOthersBuild)
{
  TRawVolume::Delete3DShaders();
  console.posts.clear();
  VolumeShaderPrograms[vpMIP].fragmentSource = VolumeVertexSource;
  TRawVolume::Load3DShaders();
  VolumeShaderPrograms[vpMIP].fragmentSource = vpMIP;
  for (int32_t k = 0; k < VolumeProgramCount; ++k)
    EXPECT_EQ(VolumeShaderPrograms[size_t(k)].program == 0, k == vpMIP) << "program " << k;
  ASSERT_EQ(console.posts.size(), 1u);
  const std::string& post = console.posts.front();
  const std::string tail = "\r\nProgram link error";
  EXPECT_TRUE(post.size() > tail.size() && post.ends_with(tail)) << post;
  EXPECT_EQ(post.find("Shader Compile error"), std::string::npos);
  TRawVolume::Delete3DShaders();
  TRawVolume::Delete3DShaders();
  for (const TVolumeProgramEntry& e : VolumeShaderPrograms) EXPECT_EQ(e.program, 0u);
}

TEST_F(VolumeGLTest, GpuMaximumIntensityMatchesNumpy)
{
  RayJitter = false;
  for (const Fixture& f : Fixtures) {
    auto v = LoadRenderFixture(f.name, f.nx, f.ny, f.nz, f.lo, f.hi);
    ASSERT_TRUE(v);
    v->renderingMode = vrmMIP;
    v->clip[1][2] = f.nz - 0.5;  // rays start on voxel centres: no blend of two slices
    MakeTarget(f.nx, f.ny);
    ViewAlongZ(*v);
    v->Draw3DGPU(true);
    EXPECT_EQ(ReadTarget()[size_t(f.ny / 2) * f.nx + f.nx / 2][3], 0)
        << "nothing in the opaque pass";
    v->Draw3DGPU(false);
    const auto pixels = ReadTarget();
    const std::string expected = ReadRenderFixture(std::string(f.name) + "_grey_mip_z.raw");
    ASSERT_EQ(expected.size(), pixels.size());
    int worst = 0, shown = 0;
    for (size_t p = 0; p < pixels.size(); ++p) {
      worst = std::max(worst, std::abs(int(pixels[p][3]) - int(uint8_t(expected[p]))));
      shown += pixels[p][3] > 32;
    }
    EXPECT_LE(worst, 2) << f.name;
    EXPECT_GT(shown, int(pixels.size()) / 8) << f.name;
    EXPECT_TRUE(console.posts.empty()) << console.posts.front();
    v->Delete3DTexture();
    glDeleteFramebuffersEXT(1, &fbo);
    glDeleteRenderbuffersEXT(1, &colorRb);
    glDeleteRenderbuffersEXT(1, &depthRb);
    fbo = 0;
  }
  ResetVolumeRenderSettings();
}

TEST_F(VolumeGLTest, EveryModeDrawsTheBall)
{
  auto v = LoadRenderFixture("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->volThresholds = {1000, 1500};
  v->volThresholdsTransparency = {0, 0.5f};
  v->theLUT.assign(256 * 256, TTransferQuad{});
  v->FillLUT();
  for (size_t g = 128; g < 256; ++g) v->tfMap1D[4 * g + 3] = v->tfMap1D[4 * g] = 255;
  for (size_t c = 128 * 256; c < 256 * 256; ++c) v->tfMap2D[4 * c + 3] = v->tfMap2D[4 * c] = 255;
  struct Case {
    TVolRenderingMode mode;
    int32_t isoRender;
    bool shading;
    float mida;
  };
  for (const Case& c : {Case{vrmIso, 0, true, -1}, Case{vrmIso, 1, true, -1},
                        Case{vrmTransfer, 0, false, -1}, Case{vrmTransfer, 0, true, -1},
                        Case{vrmTransfer, 0, true, -0.5f}, Case{vrmXRay, 0, true, -1}}) {
    v->renderingMode = c.mode;
    v->isoRender = c.isoRender;
    v->shadingTransfer = c.shading;
    v->MIDAeffect = c.mida;
    MakeTarget(40, 40);
    ViewAlongZ(*v);
    v->Draw3DGPU(true);
    v->Draw3DGPU(false);
    const auto pixels = ReadTarget();
    EXPECT_GT(pixels[20 * 40 + 20][3], 0) << int(c.mode) << " " << c.isoRender;
    EXPECT_EQ(pixels[1 * 40 + 1][3], 0) << "outside the ball " << int(c.mode);
    glDeleteFramebuffersEXT(1, &fbo);
    glDeleteRenderbuffersEXT(1, &colorRb);
    glDeleteRenderbuffersEXT(1, &depthRb);
    fbo = 0;
  }
  EXPECT_TRUE(console.posts.empty()) << console.posts.front();
  v->Delete3DTexture();
}

// The opaque isosurface writes the depth of its surface, as a mesh would: the sphere of
// radius 13 round (19.8, 20.6, 20.2) in the volume's frame, seen along -z through the
// orthographic depth range -1000..1000 (window depth 0.5 - z / 2000). Peeling one crossing
// shows the far side; a ray that meets no surface writes neither colour nor depth.
TEST_F(VolumeGLTest, OpaqueIsosurfaceWritesTheDepthOfItsSurface)
{
  auto v = LoadRenderFixture("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->renderingMode = vrmIso;
  v->volThresholds = {1000, 1900};
  v->volThresholdsTransparency = {0, 0};
  const double dx = 20.5 - 19.8, dy = 20.5 - 20.6;
  const double half = std::sqrt(13.0 * 13.0 - dx * dx - dy * dy);
  for (const int32_t peeling : {0, 1}) {
    SCOPED_TRACE(peeling);
    v->peelingCount = peeling;
    MakeTarget(40, 40);
    ViewAlongZ(*v);
    v->Draw3DGPU(true);
    std::vector<float> depth(40 * 40);
    glReadPixels(0, 0, 40, 40, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    const auto pixels = ReadTarget();
    const double z = 20.2 + (peeling == 0 ? half : -half);
    EXPECT_NEAR(depth[20 * 40 + 20], 0.5 - z / 2000, 0.5 / 2000);
    EXPECT_EQ(pixels[20 * 40 + 20][3], 255);
    EXPECT_EQ(depth[1 * 40 + 1], 1.0f) << "beside the ball";
    EXPECT_EQ(pixels[1 * 40 + 1][3], 0) << "beside the ball";
    glDeleteFramebuffersEXT(1, &fbo);
    glDeleteRenderbuffersEXT(1, &colorRb);
    glDeleteRenderbuffersEXT(1, &depthRb);
    fbo = 0;
  }
  EXPECT_TRUE(console.posts.empty()) << console.posts.front();
  v->peelingCount = 0;
  v->Delete3DTexture();
}

// Two surfaces of the ball (value 2000 / (1 + exp(2 (r - 13)))): the opaque one at 1900
// (r = 13 - ln(19) / 2) in the opaque pass, writing its depth; the translucent one at 1000
// (r = 13, opacity 0.5) in the translucent pass only. Beside the inner surface its rays
// cross the outer one twice (alpha 0.5 + 0.5 x 0.5); in the middle they stop at the
// inner surface's captured depth after the near crossing (alpha 0.5).
TEST_F(VolumeGLTest, TranslucentSurfaceStopsAtTheOpaqueOneOfItsVolume)
{
  auto v = LoadRenderFixture("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->renderingMode = vrmIso;
  v->isoRender = 2;
  v->volThresholds = {1900, 1000};
  v->volThresholdsTransparency = {0, 0.5f};
  MakeTarget(40, 40);
  ViewAlongZ(*v);
  const size_t middle = 20 * 40 + 20, beside = 20 * 40 + 32;
  const double inner = 13 - std::log(19.0) / 2, dx = 20.5 - 19.8, dy = 20.5 - 20.6;
  const double innerDepth = 0.5 - (20.2 + std::sqrt(inner * inner - dx * dx - dy * dy)) / 2000;
  auto depthAt = [](size_t p) {
    float d = 0;
    glReadPixels(GLint(p % 40), GLint(p / 40), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
  };
  v->Draw3DGPU(true);
  auto pixels = ReadTarget();
  EXPECT_EQ(pixels[middle][3], 255);
  EXPECT_NEAR(depthAt(middle), innerDepth, 1.0 / 2000);
  EXPECT_EQ(pixels[beside][3], 0) << "the translucent surface drew in the opaque pass";
  glClear(GL_COLOR_BUFFER_BIT);
  v->Draw3DGPU(false);
  pixels = ReadTarget();
  EXPECT_NEAR(pixels[beside][3], 0.75 * 255, 3);
  EXPECT_NEAR(pixels[middle][3], 0.5 * 255, 3) << "the rays went past the opaque surface";
  EXPECT_NEAR(depthAt(middle), innerDepth, 1.0 / 2000) << "the translucent draw wrote depth";
  EXPECT_TRUE(console.posts.empty()) << console.posts.front();
  v->Delete3DTexture();
}

// With a lit-sphere image the opaque surface takes its colour from the image alone, at
// ((up . n + 1) / 2, (side . n + 1) / 2) of the inward normal n: texel (s, t) holds red s
// and green t. Facing the viewer n is about (0, 0, -1), the middle of the image; on the
// ball's +x flank side . n is negative (green falls) and on its +y flank up . n (red).
TEST_F(VolumeGLTest, LitSphereImageColoursTheIsosurface)
{
  auto v = LoadRenderFixture("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->renderingMode = vrmIso;
  v->isoRender = 0;
  v->volThresholds = {1000, 1000};
  v->volThresholdsTransparency = {0, 0};
  v->isoLinesColors[0] = {255, 0, 0};  // blue: must not show
  v->isoLinesTexture[0] = "sphere.png";
  for (size_t t = 0; t < 256; ++t)
    for (size_t s = 0; s < 256; ++s)
      v->isoLinesTextureData[0][256 * t + s] = {0, uint8_t(t), uint8_t(s)};
  MakeTarget(40, 40);
  ViewAlongZ(*v);
  v->Draw3DGPU(true);
  const auto pixels = ReadTarget();
  const TRGBAPixel middle = pixels[20 * 40 + 20], flankX = pixels[20 * 40 + 30],
                   flankY = pixels[30 * 40 + 20];
  // The image is sRGB, decoded on sampling into the linear frame buffer.
  EXPECT_NEAR(middle[0], SRGBToLinearTable[128], 8);
  EXPECT_NEAR(middle[1], SRGBToLinearTable[128], 8);
  for (const TRGBAPixel& p : {middle, flankX, flankY}) {
    EXPECT_EQ(p[2], 0) << "the surface colour showed";
    EXPECT_EQ(p[3], 255);
  }
  EXPECT_LT(flankX[1], SRGBToLinearTable[64]);
  EXPECT_NEAR(flankX[0], middle[0], 8);
  EXPECT_LT(flankY[0], SRGBToLinearTable[64]);
  EXPECT_NEAR(flankY[1], middle[1], 8);
  EXPECT_TRUE(console.posts.empty()) << console.posts.front();
  v->Delete3DTexture();
}

// A mirrored object matrix turns the winding of the clip box's faces: the rays still start
// on the faces toward the viewer, and the maximum-intensity picture is the mirror image.
TEST_F(VolumeGLTest, MirroredVolumeStillCastsFromItsFrontFaces)
{
  RayJitter = false;
  auto v = LoadRenderFixture("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->renderingMode = vrmMIP;
  std::vector<TRGBAPixel> pictures[2];
  for (int mirrored = 0; mirrored < 2; ++mirrored) {
    if (mirrored) {
      v->theMatrix[0] = -1;
      v->theMatrix[12] = 40;
    }
    MakeTarget(40, 40);
    ViewAlongZ(*v);
    v->Draw3DGPU(false);
    pictures[mirrored] = ReadTarget();
    glDeleteFramebuffersEXT(1, &fbo);
    glDeleteRenderbuffersEXT(1, &colorRb);
    glDeleteRenderbuffersEXT(1, &depthRb);
    fbo = 0;
  }
  EXPECT_GT(pictures[0][20 * 40 + 20][3], 200);
  int worst = 0;
  for (size_t y = 0; y < 40; ++y)
    for (size_t x = 0; x < 40; ++x)
      worst = std::max(
          worst, std::abs(int(pictures[1][y * 40 + x][3]) - int(pictures[0][y * 40 + 39 - x][3])));
  EXPECT_LE(worst, 2);
  EXPECT_TRUE(console.posts.empty()) << console.posts.front();
  v->Delete3DTexture();
  ResetVolumeRenderSettings();
}

TEST_F(VolumeGLTest, FailedUploadIsReportedOnceAndNotRetried)
{
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &maxSize);
  ASSERT_GT(maxSize, 0);
  const auto n = uint16_t(std::min(maxSize * 2, 65535));
  std::string voxels(size_t(2) * 2 * n * 2, '\0');
  auto v = std::make_unique<TRawVolume>();
  v->xnum = 2;
  v->ynum = 2;
  v->znum = n;
  v->name = "tall";
  ASSERT_EQ(v->RestructureToBricksMetaBricks(voxels, 0, 2, nullptr), EC_NoError);
  v->CalculateBoundingCoords();
  v->renderingMode = vrmMIP;
  MakeTarget(16, 16);
  for (int frame = 0; frame < 3; ++frame) v->Draw3DGPU(false);
  EXPECT_FALSE(v->texLumLoaded);
  EXPECT_EQ(v->tex_glid.Name(), 0u);
  ASSERT_EQ(console.posts.size(), 1u);
  EXPECT_NE(console.posts[0].find("\"tall\""), std::string::npos);
  EXPECT_FALSE(v->texArrayLum.empty()) << "the data is kept for a later attempt";
  v->CalculateHistogramForTransferFunct(nullptr);  // new data may be tried again
  EXPECT_TRUE(v->texLumCreated);
  EXPECT_FALSE(v->texLumFailed);

  auto thin = std::make_unique<TRawVolume>();
  thin->xnum = 1;
  thin->ynum = 4;
  thin->znum = 4;
  ASSERT_EQ(thin->RestructureToBricksMetaBricks(std::string(32, '\0'), 0, 2, nullptr), EC_NoError);
  thin->CalculateBoundingCoords();
  thin->renderingMode = vrmXRay;
  thin->Draw3DGPU(false);
  thin->Draw3DGPU(false);
  EXPECT_FALSE(thin->texLumLoaded);
  EXPECT_EQ(console.posts.size(), 2u);
}

// Deleting the textures of an uploaded volume (whose luminance data was released by the
// upload) and drawing again builds the data anew: the second picture is the first.
TEST_F(VolumeGLTest, DrawAfterDeletingTheTexturesRebuildsTheLuminance)
{
  RayJitter = false;
  auto v = LoadRenderFixture("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->renderingMode = vrmMIP;
  std::vector<TRGBAPixel> pictures[2];
  for (std::vector<TRGBAPixel>& picture : pictures) {
    MakeTarget(40, 40);
    ViewAlongZ(*v);
    v->Draw3DGPU(false);
    picture = ReadTarget();
    EXPECT_TRUE(v->texLumLoaded);
    EXPECT_TRUE(v->texArrayLum.empty()) << "the uploaded data is kept twice";
    v->Delete3DTexture();
    EXPECT_EQ(v->tex_glid.Name(), 0u);
    glDeleteFramebuffersEXT(1, &fbo);
    glDeleteRenderbuffersEXT(1, &colorRb);
    glDeleteRenderbuffersEXT(1, &depthRb);
    fbo = 0;
  }
  EXPECT_GT(pictures[0][20 * 40 + 20][3], 200);
  size_t differing = 0;
  for (size_t p = 0; p < pictures[0].size(); ++p) differing += pictures[1][p] != pictures[0][p];
  EXPECT_EQ(differing, 0u) << "pixels differ after the rebuild";
  EXPECT_TRUE(console.posts.empty()) << console.posts.front();
  ResetVolumeRenderSettings();
}

TEST_F(VolumeGLTest, SoftwareStagesShowTheirPictureInTheCoreProfile)
{
  RayJitter = false;
  auto v = LoadRenderFixture("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->renderingMode = vrmMIP;
  MakeTarget(40, 40);
  T3DMatrixStack projection;
  ModelViewStack->LoadIdentity();
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(0.5, 40.5, 0.5, 40.5, 1000, -1000);
  int32_t stagesRemaining = ProgressiveStageCount;
  RenderSteps = 3;  // one pass renders all stages
  RunSoftRayStages(*v, stagesRemaining, false);
  EXPECT_EQ(stagesRemaining, 1);
  const auto pixels = ReadTarget();
  ASSERT_EQ(pixels.size(), v->renderAr.size());
  for (size_t p = 0; p < pixels.size(); p += 37) {
    const TRGBAPixel& r = v->renderAr[p];
    // Blended over the cleared (black) scene: colour times alpha, alpha as drawn.
    EXPECT_NEAR(pixels[p][0], r[0] * r[3] / 255.0, 1.0) << p;
    EXPECT_NEAR(pixels[p][3], r[3], 1.0) << p;
  }
  EXPECT_GT(v->renderAr[20 * 40 + 20][3], 200);
  EXPECT_TRUE(console.posts.empty()) << console.posts.front();
  ResetVolumeRenderSettings();
}

TEST_F(VolumeGLTest, PickingRayFindsTheNearSideOfTheBall)
{
  auto v = LoadRenderFixture("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->volThresholds = {1000, 1900};
  MakeTarget(40, 40);
  ViewAlongZ(*v);  // looking down -z: the near side is at the larger z
  v->InitializeRendering(vreSoftRay);
  double x = 0, y = 0, z = 0;
  // Pixel (20, 20) from the bottom is row 40 - 20 from the top.
  ASSERT_TRUE(v->RayCastHitVolume(20, 20, 0, true, 0, x, y, z));
  const double dx = x - 19.8, dy = y - 20.6;
  EXPECT_NEAR(z, 20.2 + std::sqrt(13.0 * 13.0 - dx * dx - dy * dy), 0.5);
  EXPECT_NEAR(x, 20, 1e-3);
  v->peelingCount = 1;  // the near side peeled away: the far side
  ASSERT_TRUE(v->RayCastHitVolume(20, 20, 0, true, 0, x, y, z));
  EXPECT_NEAR(z, 20.2 - std::sqrt(13.0 * 13.0 - dx * dx - dy * dy), 0.5);
  v->peelingCount = 0;
  EXPECT_FALSE(v->RayCastHitVolume(1, 1, 0, true, 0, x, y, z)) << "background beside the ball";
  EXPECT_FALSE(v->RayCastHitVolume(20, 20, 0, true, 2, x, y, z)) << "no surface selected";
}

// The ball's 1000 level along the centre ray: near side at z 33.2, far side at 7.2. A
// surface of transparency 0.5 gives opacity 0.5, then 0.75; scene geometry under the
// pixel supplies the point once the ray reaches it, or at once when it hides the box.
TEST_F(VolumeGLTest, PickingRayBuildsOpacityAndStopsAtTheScene)
{
  auto v = LoadRenderFixture("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->volThresholds = {1000, 1900};
  v->volThresholdsTransparency = {0.5f, 0};
  MakeTarget(40, 40);
  ViewAlongZ(*v);
  v->InitializeRendering(vreSoftRay);
  const double nearZ = 20.2 + 12.98, farZ = 20.2 - 12.98;
  double x = 0, y = 0, z = 0;
  EXPECT_FALSE(v->RayCastHitVolume(20, 20, 1, false, 0, x, y, z)) << "0.75 never reaches 1";
  ASSERT_TRUE(v->RayCastHitVolume(20, 20, 0.7f, false, 0, x, y, z));
  EXPECT_NEAR(z, farZ, 0.5) << "0.75 reached on the far side";
  ASSERT_TRUE(v->RayCastHitVolume(20, 20, 0.4f, false, 0, x, y, z));
  EXPECT_NEAR(z, nearZ, 0.5);
  ASSERT_TRUE(v->RayCastHitVolume(20, 20, 1, true, 0, x, y, z))
      << "the first crossing counts whole";
  EXPECT_NEAR(z, nearZ, 0.5);

  // Scene geometry at z 25 (depth (1 - z / 1000) / 2), between the two sides.
  const size_t pixel = 20 * 40 + 20;
  v->pixelGeometricAr[pixel] = {uint8_t(v->backgroundCol.rgbtRed ^ 0xFF), 0, 0, 255};
  v->pixelDepthAr[pixel] = 0.4875f;
  ASSERT_TRUE(v->RayCastHitVolume(20, 20, 1, false, 0, x, y, z));
  EXPECT_NEAR(z, 25, 1e-2);
  EXPECT_NEAR(x, 20, 1e-3);
  v->volThresholdsTransparency = {0, 0};
  ASSERT_TRUE(v->RayCastHitVolume(20, 20, 1, false, 0, x, y, z));
  EXPECT_NEAR(z, nearZ, 0.5) << "an opaque crossing before the scene wins";
  v->pixelDepthAr[pixel] = 0.47f;  // z 60: in front of the box
  ASSERT_TRUE(v->RayCastHitVolume(20, 20, 0, true, 0, x, y, z));
  EXPECT_NEAR(z, 60, 1e-2);
}

TEST_F(VolumeGLTest, XRaySharpeningKeepsValuesAboveFullScale)
{
  // One bright voxel in a dark 8^3 volume: sharpened it is 7 times full scale, so its ray
  // sums 7 (one sample per voxel) and shows 1 - exp(-0.7).
  std::string voxels(8 * 8 * 8 * 2, '\0');
  voxels[2 * (4 + 8 * 4 + 64 * 4)] = char(255);
  auto v = std::make_unique<TRawVolume>();
  v->xnum = v->ynum = v->znum = 8;
  ASSERT_EQ(v->RestructureToBricksMetaBricks(voxels, 0, 2, nullptr), EC_NoError);
  v->theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  v->CalculateBoundingCoords();
  v->winMin = 0;
  v->winMax = 255;
  v->CalcWin16LookUp();
  v->CalculateHistogramForTransferFunct(nullptr);
  v->renderingMode = vrmXRay;
  v->xrayGamma = 1;
  v->xrayBright = 0.1f;
  v->xraySharpen = true;
  v->clip[1][2] = 7.5;
  MakeTarget(8, 8);
  ViewAlongZ(*v);
  v->Draw3DGPU(false);
  const auto pixels = ReadTarget();
  EXPECT_NEAR(pixels[4 * 8 + 4][3], 255 * (1 - std::exp(-0.7)), 2);
  EXPECT_EQ(pixels[4 * 8 + 3][3], 0) << "the dark neighbour, -1 after sharpening, stays 0";
  v->Delete3DTexture();
}

TEST_F(VolumeGLTest, StageDriverKeepsToItsBudgetAndRestoresTheDraftSampling)
{
  auto v = LoadRenderFixture("ball", 40, 40, 40, 0, 2000);
  ASSERT_TRUE(v);
  v->renderingMode = vrmXRay;
  MakeTarget(40, 40);
  ModelViewStack->LoadIdentity();
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(0.5, 40.5, 0.5, 40.5, 1000, -1000);
  RenderSteps = 3;  // "One step": all 16 stages in one pass
  int32_t remaining = ProgressiveStageCount;
  RunSoftRayStages(*v, remaining, false);
  EXPECT_EQ(remaining, 1);
  const std::vector<TRGBAPixel> full = v->renderAr;

  // A moving view with draft rendering: the coarsest sampling for the stages, the
  // user's sampling kept.
  DraftRenderVolume = true;
  VoxelSampling = 4;
  remaining = ProgressiveStageCount;
  RunSoftRayStages(*v, remaining, true);
  EXPECT_EQ(VoxelSampling, 4);
  EXPECT_NE(v->renderAr, full) << "step 8 voxels instead of 2";
  VoxelSampling = 2;
  remaining = ProgressiveStageCount;
  RunSoftRayStages(*v, remaining, false);
  EXPECT_EQ(v->renderAr, full);
  remaining = 0;
  RunSoftRayStages(*v, remaining, false);
  EXPECT_EQ(remaining, 0) << "a finished sequence renders nothing";
  ResetVolumeRenderSettings();
}
