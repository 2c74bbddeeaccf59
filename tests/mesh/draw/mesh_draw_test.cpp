// Meshes drawn off screen: pictures against approved ones and against VTK's coverage
// of the same mesh and camera (tests/tools/mesh_draw_fixtures.py), exact picking
// colours, transparency as a product of colours, clipping, and what is uploaded.

#include <gtest/gtest.h>

#include "mesh/draw/mesh_draw_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"

namespace {

// Pixels covered in one picture and not in the other.
int CoverageDisagreement(const Bitmap& a, const Bitmap& b)
{
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      n += ((a.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) != ((b.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF);
  return n;
}

double MeanBrightness(const Bitmap& picture)
{
  double sum = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const auto p = RgbAt(picture, x, y);
      sum += p[0] + p[1] + p[2];
    }
  return sum / (3.0 * picture.Width() * picture.Height());
}

// A box [lo, hi] as a closed mesh.
void BuildBox(TMeshSurface& m, const vector3& lo, const vector3& hi)
{
  BuildCube(m);
  for (TMeshVertex& v : m.vertices) {
    v.x = v.x == 0 ? lo[0] : hi[0];
    v.y = v.y == 0 ? lo[1] : hi[1];
    v.z = v.z == 0 ? lo[2] : hi[2];
  }
  m.CalculateVertexNormalsFromFaces(true);
  m.CalculateBoundingCoords();
}

}  // namespace

// Fill modes: 0 nothing, 1 filled, 2 outlines, 3 filled with darkened edges, 4 discs
// at the vertices.
TEST_F(MeshDrawTest, FillModesDrawWhatTheyName)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  std::array<Bitmap, 5> pictures;
  for (int32_t mode = 0; mode <= 4; ++mode) {
    torus.SetFillMode(mode);
    pictures[size_t(mode)] = Render([&] { torus.DrawOgl(); });
    ExpectMatchesApproved(pictures[size_t(mode)], "torus_fill" + std::to_string(mode), 0.02);
  }
  const int filled = CoveredPixels(pictures[1]);
  EXPECT_EQ(CoveredPixels(pictures[0]), 0);
  const Bitmap vtkMask = LoadDrawFixture("torus_vtk_mask.png");
  EXPECT_LT(CoverageDisagreement(pictures[1], vtkMask), filled / 50) << "VTK's coverage of the same view";
  EXPECT_GT(CoveredPixels(pictures[2]), filled / 10);
  EXPECT_LT(CoveredPixels(pictures[2]), filled / 2) << "outlines leave the triangles open";
  EXPECT_LT(CoverageDisagreement(pictures[3], pictures[1]), filled / 100) << "edges darken, coverage stays";
  EXPECT_LT(MeanBrightness(pictures[3]), MeanBrightness(pictures[1]) - 1.0);
  EXPECT_GT(CoveredPixels(pictures[4]), 0);
  EXPECT_LT(CoveredPixels(pictures[4]), filled / 2) << "points, not triangles";
}

TEST_F(MeshDrawTest, ClipBoxCutsTheMesh)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  torus.clip[1][0] = 0.0;  // keep x <= 0: the left half of the picture
  const Bitmap picture = Render([&] { torus.DrawOgl(); });
  ExpectMatchesApproved(picture, "torus_clipped", 0.02);
  for (int y = 0; y < kSize; ++y)
    for (int x = kSize / 2 + 1; x < kSize; ++x)
      ASSERT_EQ(picture.Pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << "drawn right of the cut at " << x << ", " << y;
  const Bitmap vtkMask = LoadDrawFixture("torus_clipped_vtk_mask.png");
  EXPECT_LT(CoverageDisagreement(picture, vtkMask), CoveredPixels(picture) / 40);
}

// Multiplicative blending: over white the mesh shows its own colour B, over a surface
// of colour A it shows A * B.
TEST_F(MeshDrawTest, TransparentMeshMultipliesWhatLiesBehindIt)
{
  TMeshSurface torus, box;
  LoadMesh(torus, "torus.off");
  torus.SetColor({200, 150, 100});
  torus.SetOpacity(0.5);
  BuildBox(box, {-20, -20, -12}, {20, 20, -8});
  box.SetColor({60, 200, 230});
  ASSERT_TRUE(torus.IsTransparent());
  ASSERT_TRUE(torus.HasTransparency());
  ASSERT_FALSE(torus.HasOpaqueness());
  const Bitmap behind = Render([&] { box.DrawOgl(); });
  EXPECT_GT(CoveredPixels(behind), kSize * kSize / 2) << "a mesh of fewer than 100 corners draws too";
  const Bitmap alone = Render([&] { torus.DrawOgl(); });
  const Bitmap both = Render([&] {
    box.DrawOgl();
    torus.DrawOgl();
  });
  int checked = 0;
  for (int y = 0; y < kSize; y += 7)
    for (int x = 0; x < kSize; x += 7) {
      const auto a = RgbAt(behind, x, y), b = RgbAt(alone, x, y), c = RgbAt(both, x, y);
      if (a == std::array<int, 3>{255, 255, 255} || b == std::array<int, 3>{255, 255, 255}) continue;
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(c[k], a[k] * b[k] / 255.0, 3.0) << x << ", " << y;
      ++checked;
    }
  EXPECT_GT(checked, 100);
}

TEST_F(MeshDrawTest, OpacityOneIsOpaque)
{
  TMeshSurface torus;
  torus.SetOpacity(1.0);
  EXPECT_FALSE(torus.IsTransparent());
  EXPECT_TRUE(torus.HasOpaqueness());
  torus.SetOpacity(std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(torus.HasOpaqueness());
}

// The picking form writes the identifier colour exactly: no lighting, blending or
// smoothing, whatever blending the caller left on.
TEST_F(MeshDrawTest, SelectionDrawsExactlyTheIdColour)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  const Bitmap picture = Render([&] { torus.DrawOglSelection(0x123456); });
  const Bitmap shaded = Render([&] { torus.DrawOgl(); });
  int covered = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const auto p = RgbAt(picture, x, y);
      if (p == std::array<int, 3>{255, 255, 255}) continue;
      ASSERT_EQ(p, (std::array<int, 3>{0x56, 0x34, 0x12})) << x << ", " << y;
      ++covered;
    }
  EXPECT_EQ(covered, CoveredPixels(shaded));
  EXPECT_EQ(RgbAt(picture, kSize / 2, 40), (std::array<int, 3>{0x56, 0x34, 0x12}));
}

TEST_F(MeshDrawTest, PickingPassDrawsNoShading)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  TDrawPassScope pass;
  pass->PickingPass = true;
  const Bitmap picture = Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(RgbAt(picture, kSize / 2, 40), (std::array<int, 3>{0, 0, 0}));
}

// In the highlight pass the highlighted mesh is drawn in the highlight red, the
// others in the dim colour, without texture; the mesh keeps its own colour.
TEST_F(MeshDrawTest, HighlightPassDrawsInTheHighlightColours)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  const tagRGBTRIPLE own = torus.color();
  TDrawPassScope pass;
  pass->HighlightPass = true;
  torus.drawHighlight = true;
  torus.SetVisible(false);
  const auto red = RgbAt(Render([&] { torus.DrawOgl(); }), kSize / 2, 40);
  EXPECT_GT(red[0], 2 * red[1]) << "hidden but highlighted: drawn red";
  EXPECT_GT(red[0], 2 * red[2]);
  torus.drawHighlight = false;
  torus.SetVisible(true);
  const auto dim = RgbAt(Render([&] { torus.DrawOgl(); }), kSize / 2, 40);
  EXPECT_GE(dim[0], dim[1]);
  EXPECT_GE(dim[2], dim[1]) << "the dim colour is a pink grey";
  EXPECT_EQ(torus.color().rgbtRed, own.rgbtRed);
  EXPECT_EQ(torus.selectionColors[0].red, own.rgbtRed);
}

// The shadow pass draws positions only with the depth program, which writes the
// window depth and its square; the clip box still cuts.
TEST_F(MeshDrawTest, ShadowPassWritesDepthMomentsInsideTheClipBox)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  torus.clip[1][0] = 0.0;
  TDrawPassScope pass;
  pass->ShadowPass = true;
  glClearColor(1, 1, 1, 1);
  const Bitmap picture = Render([&] { torus.DrawOgl(); });
  const Bitmap mask = LoadDrawFixture("torus_clipped_vtk_mask.png");
  EXPECT_LT(CoverageDisagreement(picture, mask), CoveredPixels(mask) / 40);
  // Depth runs from 1 to 100 units in front of the eye, the torus lies about 50 away.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const auto p = RgbAt(picture, x, y);
      if (p == std::array<int, 3>{255, 255, 255}) continue;
      ASSERT_EQ(p[2], 0);
      ASSERT_NEAR(p[0], 0.495 * 255, 0.2 * 255);
      ASSERT_NEAR(p[1], (p[0] / 255.0) * (p[0] / 255.0) * 255, 2.5);
    }
}
