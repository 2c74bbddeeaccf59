// The ambient-occlusion bake on the graphics card against a ray-counting reference
// (tests/tools/mesh_ambient_occlusion_reference.py, Open3D), and its refusals.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/sphere_directions.h"
#include "mesh/draw/mesh_draw_fixture.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "render/gl_entry_points.h"

namespace {

// Average ranks (ties share their mean rank).
std::vector<double> Ranks(const std::vector<double>& v)
{
  std::vector<size_t> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> rank(v.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    for (size_t k = i; k <= j; ++k) rank[order[k]] = (i + j) / 2.0;
    i = j + 1;
  }
  return rank;
}

double Spearman(const std::vector<double>& a, const std::vector<double>& b)
{
  const std::vector<double> ra = Ranks(a), rb = Ranks(b);
  const double ma = std::accumulate(ra.begin(), ra.end(), 0.0) / ra.size();
  const double mb = std::accumulate(rb.begin(), rb.end(), 0.0) / rb.size();
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < ra.size(); ++i) {
    sab += (ra[i] - ma) * (rb[i] - mb);
    saa += (ra[i] - ma) * (ra[i] - ma);
    sbb += (rb[i] - mb) * (rb[i] - mb);
  }
  return sab / std::sqrt(saa * sbb);
}

class AmbientOcclusionTest : public MeshDrawTest {
protected:
  // The sphere in the open box with the reference's normals; reference occlusion 0..1.
  void LoadSphereInBox(TMeshSurface& m, std::vector<double>& reference)
  {
    std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/draw/ambient_sphere_in_box.txt");
    std::string word;
    size_t n = 0;
    in >> word >> n;
    std::vector<vector3> pts(n), normals(n);
    reference.resize(n);
    for (size_t i = 0; i < n; ++i)
      in >> pts[i][0] >> pts[i][1] >> pts[i][2] >> normals[i][0] >> normals[i][1] >> normals[i][2] >> reference[i];
    in >> word >> n;
    std::vector<Tri> tris(n);
    for (Tri& t : tris) in >> t[0] >> t[1] >> t[2];
    ASSERT_TRUE(in) << "ambient_sphere_in_box.txt does not read";
    BuildMesh(m, pts, tris);
    for (size_t i = 0; i < pts.size(); ++i) {
      m.vertices[i].nx = normals[i][0];
      m.vertices[i].ny = normals[i][1];
      m.vertices[i].nz = normals[i][2];
    }
    m.CalculateBoundingCoords();
  }

  void Bake(TMeshSurface& m, TLongProcessStruct& job)
  {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    m.BakeAmbient(job);
  }

  void TearDown() override
  {
    AmbientOcclusionViews = 70;
    LongProcessStop = false;
    MeshDrawTest::TearDown();
  }
};

TEST_F(AmbientOcclusionTest, SphereInBoxOrdersVerticesLikeRayCounting)
{
  TMeshSurface m;
  std::vector<double> reference;
  LoadSphereInBox(m, reference);
  AmbientOcclusionViews = 200;
  TLongProcessStruct job;
  Bake(m, job);
  EXPECT_EQ(job.returnType, rtOK);
  EXPECT_FALSE(m.needsAmbientRecalc);
  std::vector<double> baked(m.vertices.size());
  for (size_t i = 0; i < baked.size(); ++i) baked[i] = m.vertices[i].ao;
  const double rho = Spearman(baked, reference);
  EXPECT_GT(rho, 0.9);
  std::printf("Spearman rank correlation with ray counting: %.4f\n", rho);

  // The sphere's lower half, hidden by the floor and itself, is darker than its top.
  double top = 0, bottom = 0;
  int nTop = 0, nBottom = 0;
  for (const TMeshVertex& v : m.vertices) {
    const double dist = std::hypot(v.x, v.y, v.z + 0.25);
    if (std::abs(dist - 0.25) > 1e-3) continue;
    if (v.z > -0.1) top += v.ao, ++nTop;
    if (v.z < -0.4) bottom += v.ao, ++nBottom;
  }
  ASSERT_GT(nTop, 0);
  ASSERT_GT(nBottom, 0);
  EXPECT_LT(bottom / nBottom + 60, top / nTop);
}

TEST_F(AmbientOcclusionTest, ZeroDirectionsOrAStopBeforeTheFirstChangeNothing)
{
  TMeshSurface m;
  std::vector<double> reference;
  LoadSphereInBox(m, reference);
  for (TMeshVertex& v : m.vertices) v.ao = 77;
  for (int32_t views : {0, -5}) {
    AmbientOcclusionViews = views;
    TLongProcessStruct job;
    Bake(m, job);
    EXPECT_EQ(job.returnType, rtFatal) << views;
    EXPECT_TRUE(m.needsAmbientRecalc);
    EXPECT_EQ(m.vertices[10].ao, 77);
  }
  AmbientOcclusionViews = 10;
  LongProcessStop = true;
  TLongProcessStruct job;
  Bake(m, job);
  EXPECT_TRUE(m.needsAmbientRecalc);
  EXPECT_EQ(m.vertices[10].ao, 77);
}

// A bake that renders nothing (here a target without pixels, in the program a surface
// of one pixel) leaves every vertex dark: that is a failure, not a result.
TEST_F(AmbientOcclusionTest, ABakeThatRendersNothingIsNotKept)
{
  TMeshSurface m;
  std::vector<double> reference;
  LoadSphereInBox(m, reference);
  for (TMeshVertex& v : m.vertices) v.ao = 77;
  AmbientOcclusionViews = 4;
  RecordingServices console;
  glViewport(0, 0, 0, 0);
  TLongProcessStruct job;
  Bake(m, job);
  EXPECT_EQ(job.returnType, rtFatal);
  EXPECT_TRUE(m.needsAmbientRecalc);
  EXPECT_TRUE(std::all_of(m.vertices.begin(), m.vertices.end(),
                          [](const TMeshVertex& v) { return v.ao == 77; }));
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_NE(console.lines[0].find("entirely dark"), std::string::npos) << console.lines[0];
  EXPECT_EQ(console.priorities[0], 2);
}

TEST_F(AmbientOcclusionTest, FlatPlateAndConversions)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
  for (TMeshVertex& v : m.vertices) v.nz = 1;
  m.CalculateBoundingCoords();
  TLongProcessStruct job;
  Bake(m, job);
  // Seen from every direction of the upper half: the bake's own directions give the
  // value (their cosines sum to about 237 of 255 for 70 directions); the corners lose a
  // few grazing ones.
  TV3Array dirs;
  SphereDirections(AmbientOcclusionViews, dirs);
  double expected = 0;
  for (const vector3& d : dirs) expected += std::max(0.0f, d[2]);
  expected *= 4.0 / AmbientOcclusionViews * 255;
  for (const TMeshVertex& v : m.vertices) EXPECT_NEAR(v.ao, expected, 20);
  AmbientOcclusionDoubleSided = true;
  Bake(m, job);
  for (const TMeshVertex& v : m.vertices) EXPECT_EQ(v.ao, 255);
  AmbientOcclusionDoubleSided = false;

  AmbientOcclusionGamma = 0;
  m.SetColor({255, 255, 255});
  m.vertices[0].ao = 255;
  m.vertices[1].ao = 0;
  m.ConvertAmbientToVCols();
  EXPECT_TRUE(m.vertices[0].r == 255 && m.vertices[0].g == 255 && m.vertices[0].b == 255);
  EXPECT_TRUE(m.vertices[1].r == 0 && m.vertices[1].g == 0 && m.vertices[1].b == 0);
  m.ConvertAmbientToTexture();
  EXPECT_EQ(m.texWidth, 2);
  EXPECT_EQ(m.texVertices.size(), 512u);
  EXPECT_EQ(m.edges[0].t, 0);  // vertex 0: ao 255, full colour
  EXPECT_EQ(m.edges[1].t, 511);  // vertex 1: ao 0, opaque black
}

// Stopped once 10 of 70 directions are done: the values are normalised by the 10, so the
// plate is as bright as a whole bake's first 10 directions make it, and the mesh counts
// as baked.
TEST_F(AmbientOcclusionTest, AStoppedBakeIsNormalisedByTheDirectionsBegun)
{
  // Stops the run when the bar settles at the step of direction 9.
  class StopAtTen : public TProgressGauge {
  public:
    int32_t Position() const override { return position_; }
    void SetPosition(int32_t p) override
    {
      if (p == 9 && position_ == 10) LongProcessStop = true;
      position_ = p;
    }
    int32_t Max() const override { return max_; }
    void SetMax(int32_t m) override { max_ = m; }

  private:
    int32_t position_ = 0, max_ = 0;
  } gauge;
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
  for (TMeshVertex& v : m.vertices) v.nz = 1;
  m.CalculateBoundingCoords();
  AmbientOcclusionViews = 70;
  TLongProcessStruct job;
  job.gauge = &gauge;
  Bake(m, job);
  EXPECT_FALSE(m.needsAmbientRecalc);
  TV3Array dirs;
  SphereDirections(70, dirs);
  OrderDirectionsMaxSpread(dirs);
  double expected = 0;
  for (size_t i = 0; i < 10; ++i) expected += std::max(0.0f, dirs[i][2]);
  expected = std::min(255.0, expected * 4.0 / 10 * 255);
  // The vertex that no grazing direction misses holds the value; the others lose a few
  // grazing directions of the ten, yet stay far above a division by all 70.
  uint8_t brightest = 0, darkest = 255;
  for (const TMeshVertex& v : m.vertices) {
    brightest = std::max(brightest, v.ao);
    darkest = std::min(darkest, v.ao);
  }
  EXPECT_NEAR(brightest, expected, 8);
  EXPECT_GT(darkest, 120);
}

}  // namespace
