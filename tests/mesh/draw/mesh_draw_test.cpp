// Meshes drawn off screen: pictures against approved ones and against VTK's coverage
// of the same mesh and camera (tests/tools/mesh_draw_fixtures.py), exact picking
// colours, transparency as a product of colours, clipping, shadows, textures, normals,
// selected vertices, point discs and isolines.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/draw/mesh_draw_buffer.h"
#include "mesh/draw/mesh_draw_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "support/temp_folder.h"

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
  EXPECT_LT(CoverageDisagreement(pictures[1], vtkMask), filled / 50)
      << "VTK's coverage of the same view";
  EXPECT_GT(CoveredPixels(pictures[2]), filled / 10);
  EXPECT_LT(CoveredPixels(pictures[2]), filled / 2) << "outlines leave the triangles open";
  EXPECT_LT(CoverageDisagreement(pictures[3], pictures[1]), filled / 100)
      << "edges darken, coverage stays";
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
      ASSERT_EQ(picture.Pixel(x, y) & 0xFFFFFF, 0xFFFFFFu)
          << "drawn right of the cut at " << x << ", " << y;
  const Bitmap vtkMask = LoadDrawFixture("torus_clipped_vtk_mask.png");
  EXPECT_LT(CoverageDisagreement(picture, vtkMask), CoveredPixels(picture) / 40);
}

// Triangles of a selection group whose colour has alpha 0 vanish; the others stay.
TEST_F(MeshDrawTest, HiddenGroupsVanish)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  const int whole = CoveredPixels(Render([&] { torus.DrawOgl(); }));
  ASSERT_GT(whole, 0);
  ASSERT_EQ(torus.selectionColors[25].alpha, 0);
  std::fill(torus.groupingTris.begin(), torus.groupingTris.end(), uint8_t(25));
  torus.SetRenderUpdate(nruSelection);
  EXPECT_EQ(CoveredPixels(Render([&] { torus.DrawOgl(); })), 0);
  std::fill(torus.groupingTris.begin(), torus.groupingTris.begin() + torus.groupingTris.size() / 2,
            uint8_t(3));
  torus.SetRenderUpdate(nruSelection);
  const int half = CoveredPixels(Render([&] { torus.DrawOgl(); }));
  EXPECT_GT(half, 0);
  EXPECT_LT(half, whole);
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
  EXPECT_GT(CoveredPixels(behind), kSize * kSize / 2)
      << "a mesh of fewer than 100 corners draws too";
  const Bitmap alone = Render([&] { torus.DrawOgl(); });
  const Bitmap both = Render([&] {
    box.DrawOgl();
    torus.DrawOgl();
  });
  int checked = 0;
  for (int y = 0; y < kSize; y += 7)
    for (int x = 0; x < kSize; x += 7) {
      const auto a = RgbAt(behind, x, y), b = RgbAt(alone, x, y), c = RgbAt(both, x, y);
      if (a == std::array<int, 3>{255, 255, 255} || b == std::array<int, 3>{255, 255, 255})
        continue;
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

// The shadow pass leaves out the triangles of a closed surface that face away from the
// light (here the eye): the map is the one drawn with every triangle (a clip box a
// little wider than the mesh cuts nothing and keeps them all), whichever way the
// triangles turn and also when the placement mirrors the mesh. A surface wound unlike
// across an edge keeps every triangle.
TEST_F(MeshDrawTest, ShadowOfAClosedSurfaceNeedsOnlyTheTrianglesFacingTheLight)
{
  const auto shadowPass = [this](TMeshSurface& m) {
    TDrawPassScope pass;
    pass->ShadowPass = true;
    glClearColor(1, 1, 1, 1);
    return Render([&] { m.DrawOgl(); });
  };
  struct TCase {
    const char* name;
    bool turnedOver, mirrored, oneTurned;
    int8_t winding;
  };
  const TCase cases[] = {{"as loaded", false, false, false, 1},
                         {"turned over", true, false, false, -1},
                         {"mirrored", false, true, false, 1},
                         {"turned over and mirrored", true, true, false, -1},
                         {"one triangle turned", false, false, true, 0}};
  for (const TCase& c : cases) {
    TMeshSurface torus;
    LoadMesh(torus, "torus.off");
    if (c.turnedOver) torus.FlipTriangles(-1, -1, 0);
    if (c.oneTurned) {
      torus.FlipTriangle(7);
      torus.SetRenderUpdate(nruFull);
    }
    if (c.mirrored) torus.theMatrix[0] = -1;
    const Bitmap culled = shadowPass(torus);
    EXPECT_EQ(PositionBuffersWinding(torus), c.winding) << c.name;
    torus.clip[1][0] += 1.0;
    const Bitmap whole = shadowPass(torus);
    ASSERT_GT(CoveredPixels(whole), 2000) << c.name;
    EXPECT_EQ(RmseOf(culled, whole), 0.0) << c.name;
  }
}

// A view of a closed, opaque surface leaves out the triangles turned away from the eye,
// most of them before the GL sees them: the picture is the one drawn with every triangle
// (a clip box a little wider than the mesh keeps them all) whichever way the triangles
// turn and also when the placement mirrors the mesh. Where the near plane or the clear
// texels of an alpha texture open the mesh, or the mesh is transparent, the faces turned
// away show and are all drawn.
TEST_F(MeshDrawTest, AViewOfAClosedSurfaceNeedsOnlyTheTrianglesFacingTheEye)
{
  struct TCase {
    const char* name;
    bool turnedOver, mirrored, cutByNearPlane, transparent, alphaHoles;
  };
  const TCase cases[] = {{"as loaded", false, false, false, false, false},
                         {"turned over", true, false, false, false, false},
                         {"mirrored", false, true, false, false, false},
                         {"turned over and mirrored", true, true, false, false, false},
                         {"cut by the near plane", false, false, true, false, false},
                         {"transparent", false, false, false, true, false},
                         {"opened by clear texels", false, false, false, false, true}};
  // Left half opaque red, right half clear.
  Bitmap halves(2, 1, 0xFFFF0000u);
  halves.SetPixel(1, 0, 0x00FFFFFFu);
  TempFolder folder;
  const std::string halvesFile = folder.File("halves.png");
  halves.SaveToFile(halvesFile, ImageFileFormat::PNG);
  for (const TCase& c : cases) {
    TMeshSurface torus;
    LoadMesh(torus, "torus.off");
    if (c.turnedOver) torus.FlipTriangles(-1, -1, 0);
    if (c.mirrored) torus.theMatrix[0] = -1;
    if (c.transparent) torus.SetOpacity(0.5);
    if (c.alphaHoles) {
      ASSERT_EQ(torus.LoadTexture(halvesFile), 0);
      torus.texVertices = {{0.25f, 0.5f}, {0.75f, 0.5f}};
      for (size_t k = 0; k < torus.edges.size(); ++k) torus.edges[k].t = int32_t(k / 3 % 2);
      torus.textureAlphaMesh = true;
      torus.SetShowTexture(true);
    }
    // The eye is 50 units from the torus's centre.
    if (c.cutByNearPlane) {
      ProjectionStack->LoadIdentity();
      ProjectionStack->Ortho(-16, 16, -16, 16, 50, 100);
    }
    const Bitmap culled = Render([&] { torus.DrawOgl(); });
    torus.clip[1][0] += 1.0;
    const Bitmap whole = Render([&] { torus.DrawOgl(); });
    ASSERT_GT(CoveredPixels(whole), 2000) << c.name;
    EXPECT_EQ(RmseOf(culled, whole), 0.0) << c.name;
    ProjectionStack->LoadIdentity();
    ProjectionStack->Ortho(-16, 16, -16, 16, 1, 100);
  }
}

// Of a closed surface a little more than the half turned toward a direction is kept
// (the pictures above show that nothing turned toward it is left out).
TEST_F(MeshDrawTest, ACulledDrawSendsLittleMoreThanHalfTheTriangles)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  (void)Render([&] { ASSERT_TRUE(UploadPositionBuffers(torus)); });
  const size_t triangles = torus.edges.size() / 3;
  for (const vectord3 toward : {vectord3{0, 0, 1}, vectord3{1, 0, 0}, vectord3{0.3, -0.8, 0.52},
                                vectord3{-2, -1, 0.5}}) {
    size_t kept = 0;
    for (const auto& [first, count] : TrianglesTurnedToward(torus, toward)) kept += count;
    EXPECT_GT(kept, triangles * 4 / 10) << toward[0] << " " << toward[1] << " " << toward[2];
    EXPECT_LT(kept, triangles * 7 / 10) << toward[0] << " " << toward[1] << " " << toward[2];
  }
  size_t all = 0;
  for (const auto& [first, count] : TrianglesTurnedToward(torus, {0, 0, 0})) all += count;
  EXPECT_EQ(all, triangles) << "no direction: every triangle";
}

// The shadow and picking passes draw positions from buffers of their own, kept between
// frames: after the vertices move, both passes and the next full draw show the moved
// mesh exactly as a mesh loaded at the moved place draws it.
TEST_F(MeshDrawTest, PositionsOnlyPassesFollowMovedVertices)
{
  TMeshSurface moved, reference;
  LoadMesh(moved, "torus.off");
  LoadMesh(reference, "torus.off");
  const auto shift = [](TMeshSurface& m) {
    for (TMeshVertex& v : m.vertices) v.x += 5;  // 31 pixels to the right
    m.CalculateBoundingCoords();
    m.clip = m.boundingCoords;
  };
  shift(reference);
  const auto shadowPass = [this](TMeshSurface& m) {
    TDrawPassScope pass;
    pass->ShadowPass = true;
    return Render([&] { m.DrawOgl(); });
  };
  const auto picking = [this](TMeshSurface& m) {
    TDrawPassScope pass;
    pass->PickingPass = true;
    return Render([&] { m.DrawOgl(); });
  };
  const Bitmap before = shadowPass(moved);
  (void)Render([&] { moved.DrawOgl(); });
  shift(moved);
  moved.SetRenderUpdate(nruCoords);

  const Bitmap shadowMoved = shadowPass(moved);
  const Bitmap pickMoved = picking(moved);
  const Bitmap fullMoved = Render([&] { moved.DrawOgl(); });
  const Bitmap fullReference = Render([&] { reference.DrawOgl(); });
  ASSERT_GT(CoveredPixels(fullReference), 2000);
  EXPECT_GT(CoverageDisagreement(before, fullReference), CoveredPixels(fullReference) / 4)
      << "the shift shows";
  EXPECT_EQ(CoverageDisagreement(shadowMoved, fullReference), 0);
  EXPECT_EQ(CoverageDisagreement(pickMoved, fullReference), 0);
  EXPECT_EQ(RmseOf(fullMoved, fullReference), 0.0) << "the full draw's buffer kept its update";
}

// A quad with texture coordinates: the picture's left pixel is red, its right one blue.
TEST_F(MeshDrawTest, ShownTextureColoursTheSurface)
{
  Bitmap texture(2, 1);
  texture.SetPixel(0, 0, 0xFFFF0000u);
  texture.SetPixel(1, 0, 0xFF0000FFu);
  const TempFolder folder;
  const std::string textureFile = folder.File("two_pixels.png");
  texture.SaveToFile(textureFile, ImageFileFormat::PNG);
  TMeshSurface quad;
  BuildMesh(quad, {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}, {{0, 1, 2}, {0, 2, 3}});
  quad.CalculateVertexNormalsFromFaces(true);
  quad.CalculateBoundingCoords();
  const Bitmap plain = Render([&] { quad.DrawOgl(); });
  ASSERT_EQ(quad.LoadTexture(textureFile), 0);
  quad.texVertices = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (TMeshEdge& e : quad.edges) e.t = e.v + 1;
  quad.texClamp = true;
  quad.SetShowTexture(true);
  const Bitmap textured = Render([&] { quad.DrawOgl(); });
  const auto left = RgbAt(textured, 45, 100), right = RgbAt(textured, 155, 100);
  EXPECT_GT(left[0], 3 * left[2]) << "red on the left";
  EXPECT_GT(right[2], 3 * right[0]) << "blue on the right";
  quad.SetShowTexture(false);
  EXPECT_EQ(RmseOf(plain, Render([&] { quad.DrawOgl(); })), 0.0) << "hidden texture, plain colour";
}

// An edit that set no render update must not have the buffer read past the arrays:
// the arrays follow the half-edges the mesh has.
TEST_F(MeshDrawTest, ArraysFollowTheMeshWithoutAnUpdate)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  const Bitmap whole = Render([&] { torus.DrawOgl(); });
  const TMeshEdgeArray edges = torus.edges;
  torus.SetEdgesLength(int32_t(edges.size() / 2));
  torus.SetRenderUpdate(nruFull);
  const Bitmap half = Render([&] { torus.DrawOgl(); });
  EXPECT_LT(CoveredPixels(half), CoveredPixels(whole));
  torus.SetEdgesLength(int32_t(edges.size()));
  torus.edges = edges;
  ASSERT_EQ(torus.needRenderUpdate(), 0u);
  EXPECT_EQ(RmseOf(whole, Render([&] { torus.DrawOgl(); })), 0.0);
}

// Normals stick out of the silhouette by a tenth of Zoom3D; selected vertices show as
// discs. Neither is drawn in the picking or shadow pass.
TEST_F(MeshDrawTest, NormalsAndSelectedVerticesDrawOutsideThePickingPass)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  const Bitmap plain = Render([&] { torus.DrawOgl(); });
  Zoom3D = 40.0;
  torus.showNormals = true;
  const Bitmap normals = Render([&] { torus.DrawOgl(); });
  EXPECT_GT(CoveredPixels(normals), CoveredPixels(plain) + 100);
  torus.showNormals = false;
  for (size_t i = 0; i < torus.vertices.size(); i += 8) torus.vertices[i].bitFlag |= 1;
  const Bitmap selected = Render([&] { torus.DrawOgl(); });
  EXPECT_GT(RmseOf(selected, plain), 0.01);
  torus.showNormals = true;
  TDrawPassScope pass;
  pass->PickingPass = true;
  const Bitmap picking = Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(CoveredPixels(picking), CoveredPixels(plain));
}

// A shadow map made from straight above: the floor darkens exactly under the torus
// ring (radii 7 to 13 seen from above), found by casting each darkened pixel's view
// ray onto the floor plane z = -8.
TEST_F(MeshDrawTest, ShadowsFallUnderTheOccluder)
{
  ASSERT_TRUE(glGenFramebuffersEXT && glFramebufferTexture2DEXT && glBindFramebufferEXT);
  TMeshSurface torus, floor;
  LoadMesh(torus, "torus.off");
  BuildBox(floor, {-20, -20, -12}, {20, 20, -8});
  KeyLightVector = {0, 0, 1, 1};
  const auto scene = [&] {
    floor.DrawOgl();
    torus.DrawOgl();
  };
  const Bitmap lit = Render(scene);

  constexpr int kMap = 512;
  GLuint depth = 0, framebuffer = 0;
  GLint surfaceFramebuffer = 0;  // the surface's stand-in for the default frame buffer
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &surfaceFramebuffer);
  glGenTextures(1, &depth);
  glBindTexture(GL_TEXTURE_2D, depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, kMap, kMap, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffersEXT(1, &framebuffer);
  glBindFramebufferEXT(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2DEXT(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  glDrawBuffer(GL_NONE);
  glViewport(0, 0, kMap, kMap);
  glClear(GL_DEPTH_BUFFER_BIT);
  ProjectionStack->PushMatrix();
  ModelViewStack->PushMatrix();
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(-25, 25, -25, 25, 1, 100);
  ModelViewStack->LoadIdentity();
  ModelViewStack->LookAt(0, 0, 50, 0, 0, 0, 0, 1, 0);
  ShadowMatrix = MatrixMultiply4x4S(ModelViewStack->GetMatrixf(), ProjectionStack->GetMatrixf());
  {
    TDrawPassScope pass;
    pass->ShadowPass = true;
    scene();
  }
  ProjectionStack->PopMatrix();
  ModelViewStack->PopMatrix();
  glBindFramebufferEXT(GL_FRAMEBUFFER, GLuint(surfaceFramebuffer));
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  ShadowMapTexture = TGLTexture::Adopt(depth);
  ShadowSettings = {
      .showShadows = true, .shadowMethod = 0, .shadowMapSize = kMap, .shadowPCFfilterSize = 2};
  ShadowMapMade = true;
  const Bitmap shadowed = Render(scene);

  int darkened = 0, underRing = 0;
  for (int sy = 0; sy < kSize; ++sy)
    for (int sx = 0; sx < kSize; ++sx) {
      const auto a = RgbAt(lit, sx, sy), b = RgbAt(shadowed, sx, sy);
      if (a[1] - b[1] < 20) continue;
      ++darkened;
      const double u = (sx + 0.5) / kSize * 32 - 16, v = 16 - (sy + 0.5) / kSize * 32;
      const double t = (-8 - 0.5 * v) / 0.8660254;  // along the eye axis to z = -8
      const double x = u, y = 0.8660254 * v - 0.5 * t;
      const double r = std::sqrt(x * x + y * y);
      underRing += r > 6.5 && r < 13.5;
    }
  EXPECT_GT(darkened, 1000);
  EXPECT_GT(underRing, darkened * 95 / 100);
  glDeleteFramebuffersEXT(1, &framebuffer);
  ShadowMapTexture.Reset();
  ShadowMapMade = false;
}

// Point mode on a mesh without triangles: a grey disc of ptSize at 96 pixels per inch,
// scaled with the window's resolution (6 at 144 pixels per inch gives 9 pixels).
TEST_F(MeshDrawTest, PointModeDiscsScaleWithTheScreenResolution)
{
  TMeshSurface point;
  point.SetVerticesLength(1);
  point.CalculateBoundingCoords();
  point.SetFillMode(4);
  point.ptSize = 6;
  MainFormPixelsPerInch = 144;
  const Bitmap picture = Render([&] { point.DrawOgl(); });
  MainFormPixelsPerInch = 96;
  int left = kSize, right = -1;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if ((picture.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
        left = std::min(left, x);
        right = std::max(right, x);
        EXPECT_EQ(RgbAt(picture, x, y)[0], RgbAt(picture, x, y)[2]) << "grey";
      }
  EXPECT_NEAR(right - left + 1, 9, 1);
  EXPECT_NEAR(CoveredPixels(picture), 3.14159 * 4.5 * 4.5, 14);
}

// Isolines are drawn over the surface, blended by their colour's alpha; not in the
// highlight pass.
TEST_F(MeshDrawTest, IsolinesDrawOverTheSurface)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  const Bitmap plain = Render([&] { torus.DrawOgl(); });
  for (int i = 0; i < 64; ++i) {
    const double a = 2 * M_PI * i / 64;
    torus.isoLinePoints.push_back({float(10 * std::cos(a)), float(10 * std::sin(a)), 3.0f});
  }
  torus.isoLineSegments = {{0, 63, true, 0}};
  torus.isoLinesColor = {0, 0, 255, 255};  // opaque red (blue, green, red, alpha)
  torus.showIsolines = true;
  const Bitmap lines = Render([&] { torus.DrawOgl(); });
  int reddened = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const auto p = RgbAt(lines, x, y), q = RgbAt(plain, x, y);
      reddened += p != q && p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
  EXPECT_GT(reddened, 150) << "a ring of about 2 pi 10 units, 6 pixels a unit";
  TDrawPassScope pass;
  pass->HighlightPass = true;
  const Bitmap highlighted = Render([&] { torus.DrawOgl(); });
  torus.showIsolines = false;
  EXPECT_EQ(RmseOf(highlighted, Render([&] { torus.DrawOgl(); })), 0.0);
}
