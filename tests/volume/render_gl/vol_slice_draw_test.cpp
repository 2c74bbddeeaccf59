// The slice in the 3D view, drawn off-screen looking down -z on a 64 x 64 target that
// spans -32..32 units: frames, sampled planes, the path ribbon, the panoramic strip and
// its outline, the path handles, and the drawing state each routine must leave as it
// found it.
#include <array>
#include <cmath>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include "document/elements/xray_point.h"
#include "mesh/model/mesh_surface.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/primitive_meshes.h"
#include "render/primitives/draw_settings.h"
#include "volume/render_gl/volume_gl_fixture.h"
#include "volume/slices/vol_slice.h"
#include "volume/volume_samples.h"

namespace {

class VolSliceDrawTest : public VolumeGLTest {
protected:
  void SetUp() override
  {
    VolumeGLTest::SetUp();
    BuildPrimitiveMeshes();
    MakeTarget(64, 64);
    ModelViewStack->LoadIdentity();
    ProjectionStack->LoadIdentity();
    ProjectionStack->Ortho(-32, 32, -32, 32, -1000, 1000);
    // A 40-unit cube box centred on the origin, its path along z.
    s.width = s.height = s.depth = 40;
    s.SetPixelDims(1, 1, 1);
    s.SetPoint(0, 0, 0, -100);
    s.SetPoint(1, 0, 0, 100);
    s.pathPosition = 0.5f;
    s.backColor = {0, 200, 0};  // blue, green, red
  }

  TRGBAPixel At(const std::vector<TRGBAPixel>& px, int x, int y) const
  {
    return px[size_t(y) * size_t(width) + size_t(x)];
  }

  TVolSlice s;
};

TEST_F(VolSliceDrawTest, VisiblePlaneIsFilledWithTheBackgroundInsideTheBoxOnly)
{
  const int32_t depth = ModelViewStack->StackPointer();
  SpecularLight = true;
  s.DrawOgl();
  EXPECT_EQ(ModelViewStack->StackPointer(), depth);
  EXPECT_TRUE(SpecularLight);
  const auto px = ReadTarget();
  const TRGBAPixel centre = At(px, 32, 32);
  EXPECT_GT(centre[1], 100);
  EXPECT_LT(centre[0], 60);
  EXPECT_EQ(At(px, 2, 2)[3], 0) << "outside the 40-unit plane";
}

TEST_F(VolSliceDrawTest, HiddenSliceOrZeroBoxDrawsNothing)
{
  s.showPath = true;
  s.SetVisible(false);
  s.DrawOgl();
  s.SetVisible(true);
  s.depth = 0;
  s.DrawOgl();
  for (const TRGBAPixel& p : ReadTarget()) ASSERT_EQ(p[3], 0);
}

TEST_F(VolSliceDrawTest, ActivePlaneShowsTheSampledVolumeAndLeavesMeshesAlone)
{
  // A volume covering the box whose colour table paints every grey red.
  auto v = MakeVolume(8, 8, 8, [](int, int, int) { return 700; });
  v->theMatrix[0] = v->theMatrix[5] = v->theMatrix[10] = 20;
  v->theMatrix[12] = v->theMatrix[13] = v->theMatrix[14] = -80;
  for (auto& c : v->mipLUT) c = {0, 0, 255};
  TMeshSurface mesh;
  mesh.SetVerticesLength(3);
  mesh.vertices[0].z = -5;
  mesh.vertices[1].x = 10;
  mesh.vertices[1].z = 5;
  mesh.vertices[2].y = 10;
  mesh.vertices[2].z = 5;
  mesh.vertices[1].bitFlag = 1;
  mesh.SetEdgesLength(3);
  mesh.edges[0] = {0, -1, 0};
  mesh.edges[1] = {1, -1, 0};
  mesh.edges[2] = {2, -1, 0};
  mesh.groupingTris = {3};
  s.AddAttached(v.get());
  s.AddAttached(&mesh);
  s.backColor = {0, 0, 0};  // the default maximum blending shows the brighter of both
  s.DrawOgl();
  const TRGBAPixel centre = At(ReadTarget(), 32, 32);
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[1], 60);
  EXPECT_EQ(mesh.vertices[1].bitFlag, 1);
  EXPECT_EQ(mesh.vertices[0].bitFlag, 0);
  EXPECT_EQ(mesh.groupingTris, T1DByteVector{3});
}

TEST_F(VolSliceDrawTest, PanoramicImageUsesATextureOfItsOwn)
{
  TRawImage& img = s.image;
  img.width = 4;
  img.height = 2;
  img.SamplesPerPixel = 3;
  img.BitsPerSample = 8;
  img.theBits.SetSize(4 * 2 * 3);
  std::fill(img.theBits.Memory(), img.theBits.Memory() + 24, uint8_t(255));
  img.DrawToBitmap(&img.RI_bitmap);
  img.PrepareTexture();
  GLuint other = 0;
  glGenTextures(1, &other);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, other);
  // A path along x: the strip spans x and y, facing the camera.
  s.SetPoint(0, -20, 0, 0);
  s.SetPoint(1, 20, 0, 0);
  s.DrawPanoramicStrip(2);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(GLuint(bound), other);
  const auto px = ReadTarget();
  EXPECT_EQ(At(px, 32, 32), (TRGBAPixel{255, 255, 255, 255}));
  EXPECT_EQ(At(px, 32, 60)[3], 0) << "above the strip's 40 units";
  glDeleteTextures(1, &other);
}

// The path ribbon is 24 units wide along the binormal and 6 thick along the normal, its
// top and bottom in their own colours (cyan, yellow), its sides green. Pixel k of the
// target has its centre at x = k - 31.5.
TEST_F(VolSliceDrawTest, PathRibbonIs24WideAnd6ThickWithItsFacesColoured)
{
  // A path along y at x = 0.5: the binormal lies along x, the normal along z.
  s.SetPoint(0, 0.5f, -20, 0);
  s.SetPoint(1, 0.5f, 20, 0);
  ASSERT_NEAR(std::abs(s.pathDetailed[0].Bvec[0]), 1, 1e-6);
  const bool upFacesCamera = s.pathDetailed[0].Nvec[2] > 0;
  const int32_t depth = ModelViewStack->StackPointer();
  SpecularLight = true;
  s.DrawPathStrip();
  EXPECT_EQ(ModelViewStack->StackPointer(), depth);
  EXPECT_TRUE(SpecularLight);
  auto px = ReadTarget();
  for (int x = 21; x <= 43; ++x) {
    const TRGBAPixel p = At(px, x, 32);
    ASSERT_GT(p[3], 0) << x;
    // The face nearer the camera: the top (cyan) or, with the normal turned away, the bottom
    // (yellow).
    if (upFacesCamera)
      EXPECT_GT(p[2], p[0]) << x;
    else
      EXPECT_GT(p[0], p[2]) << x;
  }
  EXPECT_EQ(At(px, 19, 32)[3], 0);
  EXPECT_EQ(At(px, 45, 32)[3], 0);
  EXPECT_EQ(At(px, 32, 54)[3], 0) << "the ribbon ends with the path";

  // Rolled a quarter turn: the normal along x, a side seen from above, 6 units wide.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  s.globalAngle = float(std::numbers::pi / 2);
  s.CalcPointsFrames();
  ASSERT_NEAR(std::abs(s.pathDetailed[0].Nvec[0]), 1, 1e-6);
  s.DrawPathStrip();
  px = ReadTarget();
  for (int x = 30; x <= 34; ++x) {
    const TRGBAPixel p = At(px, x, 32);
    ASSERT_GT(p[3], 0) << x;
    EXPECT_GT(p[1], p[0]) << x;
    EXPECT_NEAR(p[0], p[2], 2) << x;
  }
  EXPECT_EQ(At(px, 28, 32)[3], 0);
  EXPECT_EQ(At(px, 36, 32)[3], 0);
}

// The outline of the panoramic strip is drawn once without a slice thickness, and at the
// thickness on both sides of the path along each frame's binormal with one.
TEST_F(VolSliceDrawTest, PanoramicOutlineIsRepeatedAtTheSliceThickness)
{
  // A path along y at x = 0.5: the strip stands along z and is seen edge on, so each
  // outline shows as a line along y at its offset across x.
  s.SetPoint(0, 0.5f, -20, 0);
  s.SetPoint(1, 0.5f, 20, 0);
  ASSERT_NEAR(std::abs(s.pathDetailed[0].Bvec[0]), 1, 1e-6);
  const auto lit = [this](const std::vector<TRGBAPixel>& px, int x) {
    return At(px, x, 42)[3] > 0 || At(px, x, 22)[3] > 0;
  };
  s.DrawPanoramicStrip(1);
  auto px = ReadTarget();
  EXPECT_TRUE(lit(px, 32));
  for (int x : {27, 37}) EXPECT_FALSE(lit(px, x)) << x;

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  s.sliceThickness = 5;
  s.DrawPanoramicStrip(1);
  px = ReadTarget();
  for (int x : {27, 32, 37}) EXPECT_TRUE(lit(px, x)) << x;
  for (int x : {25, 29, 30, 34, 35, 39}) EXPECT_FALSE(lit(px, x)) << x;
  EXPECT_EQ(At(px, 32, 42), (TRGBAPixel{255, 255, 255, 255}));
}

// The panoramic image covers the part of its square texture that it fills: the full width
// along the path and H / W of the height for a wide picture, W / H of the width and the
// full height for a high one; row 0 lies at the lower edge of the strip.
TEST_F(VolSliceDrawTest, PanoramicImageCoversItsPartOfTheTexture)
{
  // A path along x: the strip spans x (along the path) and y (along the normal, up).
  s.SetPoint(0, -20, 0, 0);
  s.SetPoint(1, 20, 0, 0);
  ASSERT_NEAR(s.pathDetailed[0].Nvec[1], 1, 1e-6);
  const auto drawImage = [this](int32_t w, int32_t h, auto colour) {
    TRawImage& img = s.image;
    img.width = w;
    img.height = h;
    img.SamplesPerPixel = 3;
    img.BitsPerSample = 8;
    img.theBits.SetSize(w * h * 3);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const std::array<uint8_t, 3> c = colour(x, y);
        std::copy(c.begin(), c.end(), img.theBits.Memory() + 3 * (y * w + x));
      }
    img.DrawToBitmap(&img.RI_bitmap);
    img.PrepareTexture();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.DrawPanoramicStrip(2);
    return ReadTarget();
  };
  // Samples are blue, green, red.
  const std::array<uint8_t, 3> red{0, 0, 255}, green{0, 255, 0}, blue{255, 0, 0};
  // 4 x 2: row 0 red on the left half and blue on the right, row 1 green.
  auto px = drawImage(4, 2, [&](int32_t x, int32_t y) {
    return y == 1 ? green : x < 2 ? red : blue;
  });
  EXPECT_EQ(At(px, 22, 22), (TRGBAPixel{255, 0, 0, 255}));
  EXPECT_EQ(At(px, 42, 22), (TRGBAPixel{0, 0, 255, 255}));
  EXPECT_EQ(At(px, 22, 42), (TRGBAPixel{0, 255, 0, 255}));
  EXPECT_EQ(At(px, 42, 48), (TRGBAPixel{0, 255, 0, 255})) << "the top edge shows row 1";
  // 2 x 4: column 0 red, column 1 blue, whatever the row.
  px = drawImage(2, 4, [&](int32_t x, int32_t) { return x == 0 ? red : blue; });
  for (int y : {16, 48}) {
    EXPECT_EQ(At(px, 22, y), (TRGBAPixel{255, 0, 0, 255})) << y;
    EXPECT_EQ(At(px, 48, y), (TRGBAPixel{0, 0, 255, 255})) << y << ": the right end shows column 1";
  }
}

TEST_F(VolSliceDrawTest, PathHandlesRestoreTheDrawingState)
{
  s.pathUps = {0.5f, -0.5f};
  s.CalcPointsFrames();
  const int32_t depth = ModelViewStack->StackPointer();
  SpecularLight = true;
  DrawPass.ShadingMode = 0;
  s.DrawOglPathPoints();
  EXPECT_EQ(ModelViewStack->StackPointer(), depth);
  EXPECT_TRUE(SpecularLight);
  EXPECT_EQ(DrawPass.ShadingMode, 0);
  int covered = 0;
  for (const TRGBAPixel& p : ReadTarget()) covered += p[3] != 0;
  EXPECT_GT(covered, 0);
}

// Plane 0 seen edge-on down -z: its outline is one red line at x = 0, or three at -t, 0
// and t pixels with a slice thickness t.
TEST_F(VolSliceDrawTest, PlaneOutlineIsRepeatedAtTheSliceThickness)
{
  s.sliceVisibility = {true, false, false, false};
  s.activeSlice = {false, false, false, false};
  auto redNear = [this](const std::vector<TRGBAPixel>& px, int column) {
    for (int c = column - 1; c <= column; ++c)
      if (At(px, c, 32)[0] > 200 && At(px, c, 32)[1] < 60) return true;
    return false;
  };
  for (const int32_t t : {0, 5}) {
    SCOPED_TRACE(t);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.sliceThickness = t;
    s.DrawOgl();
    const auto px = ReadTarget();
    // Column k has its centre at x = k - 31.5.
    EXPECT_TRUE(redNear(px, 32));
    EXPECT_EQ(redNear(px, 27), t > 0);
    EXPECT_EQ(redNear(px, 37), t > 0);
    EXPECT_FALSE(redNear(px, 42)) << "nothing beyond the thickness";
  }
}

// A section group of two entries, each a closed 10 x 10 loop in a plane x = -15 or
// x = 15 (normal along x): seen down -z, its band is 20 units wide (1 mm either side) and
// 10 high. The entry of the smallest value takes the first colour of the table, the
// largest the last, and the ring (seen edge-on, reaching y = +-8.9) marks the smallest
// when the ring is asked for.
TEST_F(VolSliceDrawTest, SectionGroupColoursItsBandsByValueAndRingsTheSmallest)
{
  s.CalcPointsFrames();
  ASSERT_NEAR(s.pathLength, 200, 1e-3);
  s.sliceVisibility = {false, false, false, false};
  s.activeSlice = {false, false, false, false};
  s.showSectionsGroup = true;
  for (auto& c : s.sliceSectionsGroupLUT) c = {0, 255, 0};
  s.sliceSectionsGroupLUT[0] = {0, 0, 255};  // red
  s.sliceSectionsGroupLUT[255] = {255, 0, 0};  // blue
  // Left: area 1, perimeter 40; right: area 4, perimeter 20.
  const double areas[2] = {1, 4}, lengths[2] = {40, 20};
  s.sliceSectionsGroup.resize(2);
  for (size_t e = 0; e < 2; ++e) {
    const float x = e == 0 ? -15.0f : 15.0f;
    TSliceLine line;
    line.ptCoords = {{x, -5, -5}, {x, 5, -5}, {x, 5, 5}, {x, -5, 5}};
    line.normal = {1, 0, 0};
    line.closed = true;
    line.area = areas[e];
    line.length = lengths[e];
    TSliceSectionGroup& g = s.sliceSectionsGroup[e];
    g.slices = {line};
    g.area = areas[e];
    g.length = lengths[e];
    g.position = e * 20.0;
  }
  s.sliceSectionsGroupArea = 5;
  s.sliceSectionsGroupLength = 60;

  enum Colour { Red, Blue };
  struct Case {
    int32_t measure;
    uint8_t draw;
    Colour left, right;
    bool ringLeft, ringRight;
  };
  const Case cases[] = {
      {0, 255, Red, Blue, true, false},  // by area: the left loop is the smallest
      {1, 255, Blue, Red, false, true},  // by perimeter: the right one
      {0, 255 & ~2, Red, Blue, false, false},  // no ring without its bit
  };
  auto dominant = [](const TRGBAPixel& p) {
    if (p[3] == 0 || p[1] >= std::max(p[0], p[2])) return Colour(-1);
    return p[0] > p[2] ? Red : Blue;
  };
  // Anything drawn in the columns around x at y = 7, above the band.
  auto ringAt = [this](const std::vector<TRGBAPixel>& px, int column) {
    for (int c = column - 2; c <= column + 2; ++c)
      for (int row = 37; row <= 40; ++row)
        if (At(px, c, row)[3] != 0) return true;
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "measure " << c.measure << " draw " << int(c.draw));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.sliceSectionsMeasure = c.measure;
    s.sliceSectionsDraw = c.draw;
    const int32_t depth = ModelViewStack->StackPointer();
    s.DrawOgl();
    EXPECT_EQ(ModelViewStack->StackPointer(), depth);
    const auto px = ReadTarget();
    // Column 17 has its centre at x = -14.5, column 47 at x = 15.5; row 32 at y = 0.5.
    EXPECT_EQ(dominant(At(px, 17, 32)), c.left);
    EXPECT_EQ(dominant(At(px, 47, 32)), c.right);
    EXPECT_EQ(At(px, 32, 32)[3], 0) << "the bands are 1 mm either side of their loops";
    EXPECT_EQ(ringAt(px, 17), c.ringLeft);
    EXPECT_EQ(ringAt(px, 47), c.ringRight);
  }
}

// Identifiers of the handles of any number of control points never collide, and the
// first twenty keep the identifiers the path tool knows.
TEST(VolSlicePickIds, HandlesNeverShareAnIdentifier)
{
  std::set<int32_t> ids{PathStartRingPickId};
  for (int32_t k = 0; k < 60; ++k) {
    EXPECT_TRUE(ids.insert(PathPointPickId(k)).second) << k;
    EXPECT_TRUE(ids.insert(PathTwistPickId(k)).second) << k;
  }
  EXPECT_EQ(PathPointPickId(19), 119);
  EXPECT_EQ(PathTwistPickId(0), 120);
}

// The 2D picture of plane 2 seen in image pixels, y downwards: the volume fills the
// image, and a mesh cut by the plane leaves its outline where the plane meets it.
TEST_F(VolSliceDrawTest, PictureIn2DShowsTheVolumeAndTheMeshOutline)
{
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(0, 64, 64, 0, -100, 100);
  auto v = MakeVolume(8, 8, 8, [](int, int, int) { return 700; });
  v->theMatrix[0] = v->theMatrix[5] = v->theMatrix[10] = 20;
  v->theMatrix[12] = v->theMatrix[13] = v->theMatrix[14] = -80;
  for (auto& c : v->mipLUT) c = {0, 0, 255};
  s.SetVisible(false);
  EXPECT_FALSE(s.DrawOgl2D(false));
  s.AddAttached(v.get());
  // A triangle the plane z = 0 cuts along y = -10, x from -5 to 5: image pixels 15 to 25
  // of row 30 once turned to the picture.
  TMeshSurface mesh;
  mesh.SetVerticesLength(3);
  const float corners[3][3] = {{-10, -10, -5}, {10, -10, -5}, {0, -10, 5}};
  for (size_t i = 0; i < 3; ++i) {
    mesh.vertices[i].x = corners[i][0];
    mesh.vertices[i].y = corners[i][1];
    mesh.vertices[i].z = corners[i][2];
  }
  mesh.SetEdgesLength(3);
  for (int32_t i = 0; i < 3; ++i) mesh.edges[size_t(i)] = {i, -1, 0};
  mesh.SetColor({0, 255, 0});
  s.AddAttached(&mesh);
  s.viewerSlice = 2;
  // Drawn always (the slice window), a hidden slice shows its mesh outlines only: the
  // image takes the slice's visibility.
  EXPECT_TRUE(s.DrawOgl2D(true));
  EXPECT_EQ(At(ReadTarget(), 20, 63 - 20)[3], 0);
  s.SetVisible(true);
  EXPECT_TRUE(s.DrawOgl2D(false));
  const auto px = ReadTarget();
  // The 40 x 40 image covers image pixels 0..40 (rows counted from the top).
  EXPECT_GT(At(px, 20, 63 - 20)[0], 200);
  EXPECT_EQ(At(px, 50, 63 - 20)[3], 0);
  const bool outline = At(px, 20, 63 - 30)[1] > 200 || At(px, 20, 63 - 29)[1] > 200;
  EXPECT_TRUE(outline);
  EXPECT_LT(At(px, 10, 63 - 30)[1], 60) << "the cut ends at x = -5";
  // A triangle lying in the plane (at the height the slice's frame gives it, a rounding
  // off z = 0) shows its side from corner 0 to corner 1, y = 10 from x = -10 to 10 (row
  // 10), and not its other two sides, which meet at (0, 15) (row 5).
  TMeshSurface flat;
  flat.SetVerticesLength(3);
  const float inPlane[3][2] = {{-10, 10}, {10, 10}, {0, 15}};
  for (size_t i = 0; i < 3; ++i) {
    flat.vertices[i].x = inPlane[i][0];
    flat.vertices[i].y = inPlane[i][1];
    flat.vertices[i].z = float(s.SliceMatrix(2)[14]);
  }
  flat.SetEdgesLength(3);
  for (int32_t i = 0; i < 3; ++i) flat.edges[size_t(i)] = {i, -1, 0};
  flat.SetColor({0, 255, 0});
  s.AddAttached(&flat);
  EXPECT_TRUE(s.DrawOgl2D(false));
  const auto withFlat = ReadTarget();
  EXPECT_TRUE(At(withFlat, 20, 63 - 10)[1] > 200 || At(withFlat, 20, 63 - 9)[1] > 200);
  for (int row : {6, 7, 8}) EXPECT_LT(At(withFlat, 24, 63 - row)[1], 60) << row;
}

}  // namespace
