// The lit pass through shared vertices against the corner buffer: the same picture for
// every kind of mesh that takes it, and the corner buffer for meshes whose corners differ
// at a vertex.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "mesh/draw/mesh_draw_fixture.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/gl_entry_points.h"
#include "render/gl_names.h"
#include "render/primitives/draw_settings.h"
#include "support/temp_folder.h"

namespace {

// The largest difference of a colour channel between two pictures, and the pixels that
// differ at all.
struct TPictureDifference {
  int largest = 0, pixels = 0;
};

TPictureDifference DifferenceOf(const Bitmap& a, const Bitmap& b)
{
  TPictureDifference d;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const auto p = RgbAt(a, x, y), q = RgbAt(b, x, y);
      int most = 0;
      for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(p[k] - q[k]));
      d.largest = std::max(d.largest, most);
      d.pixels += most > 0;
    }
  return d;
}

// A triangle in a selection group of its own sends the mesh to the corner buffer; with a
// selection alpha of 1 the group's colour adds nothing to the picture.
void SendToCornerBuffer(TMeshSurface& m)
{
  m.groupingTris[0] = 1;
}

// A shadow map whose left half (x < 0 in the light's frame) lies at depth 0, in front of
// everything, and whose right half at depth 1; the light looks down the model's z axis
// over the 32 x 32 units of the view.
class THalfShadow {
public:
  THalfShadow()
  {
    std::vector<float> depth(size_t(kMap) * kMap, 1.0f);
    for (int y = 0; y < kMap; ++y)
      for (int x = 0; x < kMap / 2; ++x) depth[size_t(y) * kMap + size_t(x)] = 0.0f;
    ShadowMapTexture = TGLTexture::Generate();
    glBindTexture(GL_TEXTURE_2D, ShadowMapTexture.Name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, kMap, kMap, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 depth.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    ShadowMatrix = {1 / 16.0f, 0, 0, 0, 0, 1 / 16.0f, 0, 0, 0, 0, 1 / 32.0f, 0, 0, 0, 0, 1};
    ShadowSettings = {.showShadows = true, .shadowMethod = 0, .shadowMapSize = kMap, .shadowPCFfilterSize = 2};
    ShadowMapMade = true;
  }
  ~THalfShadow()
  {
    ShadowMapTexture.Reset();
    ShadowMapMade = false;
    ShadowMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  }
  THalfShadow(const THalfShadow&) = delete;
  THalfShadow& operator=(const THalfShadow&) = delete;

private:
  static constexpr int kMap = 64;
};

class TSelectionAlphaScope {
public:
  explicit TSelectionAlphaScope(float alpha) : was_(SelectionAlpha) { SelectionAlpha = alpha; }
  ~TSelectionAlphaScope() { SelectionAlpha = was_; }
  TSelectionAlphaScope(const TSelectionAlphaScope&) = delete;
  TSelectionAlphaScope& operator=(const TSelectionAlphaScope&) = delete;

private:
  float was_;
};

}  // namespace

// Smooth and flat shading, vertex colours, a texture, a mirroring placement and shadows:
// the picture through shared vertices is the corner buffer's. The face normal comes from
// another computation (the plane of the pixels' positions rather than the corners'
// attribute), so a channel may differ by rounding: by at most 2 of 255 on at most one
// pixel in a hundred of the mesh.
TEST_F(MeshDrawTest, SharedVerticesDrawTheCornerBuffersPicture)
{
  const TSelectionAlphaScope alpha(1.0f);
  const TempFolder folder;
  const std::string quarters = folder.File("quarters.png");
  Bitmap picture(2, 2, 0xFFFF0000u);
  picture.SetPixel(1, 0, 0xFF00FF00u);
  picture.SetPixel(0, 1, 0xFF0000FFu);
  picture.SetPixel(1, 1, 0xFFFFFF00u);
  picture.SaveToFile(quarters, ImageFileFormat::PNG);
  struct TCase {
    const char* name;
    std::function<void(TMeshSurface&)> prepare;
    bool shadowed = false;
  };
  const TCase cases[] = {
      {"smooth", [](TMeshSurface&) {}},
      {"flat", [](TMeshSurface& m) { m.SetShadingMode(1); }},
      {"vertex colours",
       [](TMeshSurface& m) {
         for (TMeshVertex& v : m.vertices) {
           v.r = uint8_t(std::clamp(128 + 8 * v.x, 0.0f, 255.0f));
           v.g = uint8_t(std::clamp(128 + 8 * v.y, 0.0f, 255.0f));
           v.b = uint8_t(std::clamp(128 + 30 * v.z, 0.0f, 255.0f));
         }
         m.SetShowVertexColors(true);
       }},
      {"texture",
       [&](TMeshSurface& m) {
         ASSERT_EQ(m.LoadTexture(quarters), 0);
         m.texVertices.clear();
         for (const TMeshVertex& v : m.vertices) m.texVertices.push_back({0.5f + v.x / 32, 0.5f + v.y / 32});
         for (TMeshEdge& e : m.edges) e.t = e.v;
         m.SetShowTexture(true);
       }},
      {"mirrored", [](TMeshSurface& m) { m.theMatrix[0] = -1; }},
      {"shadowed", [](TMeshSurface&) {}, true},
  };
  for (const TCase& c : cases) {
    TMeshSurface shared, corners;
    LoadMesh(shared, "torus.off");
    LoadMesh(corners, "torus.off");
    c.prepare(shared);
    c.prepare(corners);
    SendToCornerBuffer(corners);
    std::unique_ptr<THalfShadow> shadow;
    if (c.shadowed) shadow = std::make_unique<THalfShadow>();
    const Bitmap viaVertices = Render([&] { shared.DrawOgl(); });
    const Bitmap viaCorners = Render([&] { corners.DrawOgl(); });
    EXPECT_TRUE(shared.oglSharedVertices.vertices && !shared.OGLTriBuffer) << c.name << ": shared vertices";
    EXPECT_TRUE(corners.OGLTriBuffer && !corners.oglSharedVertices.vertices) << c.name << ": corner buffer";
    const int covered = CoveredPixels(viaCorners);
    ASSERT_GT(covered, 2000) << c.name;
    const TPictureDifference d = DifferenceOf(viaVertices, viaCorners);
    EXPECT_LE(d.largest, 2) << c.name;
    EXPECT_LE(d.pixels, covered / 100) << c.name;
  }
}

// The shadowed case above shows the light's frame is found again from the eye's: the
// map's left half darkens the left of the torus only.
TEST_F(MeshDrawTest, SharedVerticesFindTheShadowMapsHalves)
{
  TMeshSurface torus;
  LoadMesh(torus, "torus.off");
  const Bitmap lit = Render([&] { torus.DrawOgl(); });
  const THalfShadow shadow;
  const Bitmap shadowed = Render([&] { torus.DrawOgl(); });
  ASSERT_TRUE(torus.oglSharedVertices.vertices && !torus.OGLTriBuffer);
  int leftDarker = 0, rightDarker = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool darker = RgbAt(lit, x, y)[1] - RgbAt(shadowed, x, y)[1] > 10;
      // Model x = 0 is the picture's middle column (the view spans -16..16).
      if (x < kSize / 2 - 1) leftDarker += darker;
      if (x > kSize / 2) rightDarker += darker;
    }
  EXPECT_GT(leftDarker, 1000);
  EXPECT_EQ(rightDarker, 0);
}

// Values that differ between the corners of a vertex, where the program reads them, and
// the fill modes that need the corners keep the corner buffer; texture coordinates the
// program does not read do not.
TEST_F(MeshDrawTest, MeshesWhoseCornersDifferKeepTheCornerBuffer)
{
  const TempFolder folder;
  const std::string red = folder.File("red.png");
  Bitmap(1, 1, 0xFFFF0000u).SaveToFile(red, ImageFileFormat::PNG);
  const auto withSeam = [&](TMeshSurface& m, bool shown) {
    ASSERT_EQ(m.LoadTexture(red), 0);
    m.texVertices = {{0, 0}, {1, 1}};
    for (size_t k = 0; k < m.edges.size(); ++k) m.edges[k].t = int32_t(k % 2);
    m.SetShowTexture(shown);
  };
  struct TCase {
    const char* name;
    std::function<void(TMeshSurface&)> prepare;
    bool cornerBuffer;
  };
  const TCase cases[] = {
      {"a triangle in a group of its own", [](TMeshSurface& m) { m.groupingTris[5] = 3; }, true},
      {"every triangle in one group", [](TMeshSurface& m) { std::fill(m.groupingTris.begin(), m.groupingTris.end(), 2); },
       false},
      {"a texture seam", [&](TMeshSurface& m) { withSeam(m, true); }, true},
      {"a texture seam not shown", [&](TMeshSurface& m) { withSeam(m, false); }, false},
      {"outlines", [](TMeshSurface& m) { m.SetFillMode(2); }, true},
      {"marked edges", [](TMeshSurface& m) { m.SetFillMode(3); }, true},
      {"points", [](TMeshSurface& m) { m.SetFillMode(4); }, true},
  };
  for (const TCase& c : cases) {
    TMeshSurface torus;
    LoadMesh(torus, "torus.off");
    c.prepare(torus);
    EXPECT_GT(CoveredPixels(Render([&] { torus.DrawOgl(); })), 0) << c.name;
    EXPECT_EQ(bool(torus.OGLTriBuffer), c.cornerBuffer) << c.name;
    EXPECT_EQ(bool(torus.oglSharedVertices.vertices), !c.cornerBuffer) << c.name;
  }
}

// A mesh that leaves the corner buffer when its differing triangle joins the others, is
// edited while drawn through shared vertices and goes back when the triangle leaves
// again, draws the picture of its state each time: the corner buffer kept the blocks of
// every update made meanwhile.
TEST_F(MeshDrawTest, EditsMoveTheMeshBetweenTheBuffers)
{
  const auto moved = [](TMeshSurface& m) {
    for (TMeshVertex& v : m.vertices) v.x += 2.0f;
    m.SetRenderUpdate(nruCoords);
  };
  TMeshSurface torus, plain, movedAndMarked;
  LoadMesh(torus, "torus.off");
  LoadMesh(plain, "torus.off");
  LoadMesh(movedAndMarked, "torus.off");
  torus.clip = plain.clip = movedAndMarked.clip = {{{-100, -100, -100}, {100, 100, 100}}};
  moved(movedAndMarked);
  movedAndMarked.groupingTris[0] = 4;
  torus.groupingTris[0] = 4;
  Render([&] { torus.DrawOgl(); });
  ASSERT_TRUE(torus.OGLTriBuffer);
  torus.groupingTris[0] = 0;
  torus.SetRenderUpdate(nruSelection);
  EXPECT_EQ(RmseOf(Render([&] { torus.DrawOgl(); }), Render([&] { plain.DrawOgl(); })), 0.0);
  EXPECT_TRUE(torus.oglSharedVertices.vertices);
  moved(torus);
  moved(plain);
  EXPECT_EQ(RmseOf(Render([&] { torus.DrawOgl(); }), Render([&] { plain.DrawOgl(); })), 0.0)
      << "the shared vertices follow the move";
  torus.groupingTris[0] = 4;
  torus.SetRenderUpdate(nruSelection);
  const Bitmap back = Render([&] { torus.DrawOgl(); });
  EXPECT_EQ(RmseOf(back, Render([&] { movedAndMarked.DrawOgl(); })), 0.0)
      << "the corner buffer has both the move and the group";
  EXPECT_GT(RmseOf(back, Render([&] { plain.DrawOgl(); })), 0.0);
}
