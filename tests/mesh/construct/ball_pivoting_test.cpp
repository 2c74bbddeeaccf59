// Ball pivoting: kept triangles and their corner order on either side, the runs that end
// without result, a cancelled seed search, the points of an OpenSCAD sphere against
// Open3D's reconstruction, and a ball far larger than the mesh.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/volume_grids.h"

namespace {

using PivotRun = void (TMeshSurface::*)(TLongProcessStruct&);

class BallPivotingTest : public ::testing::Test {
protected:
  void TearDown() override { LongProcessStop = false; }
};

// Two small triangles far apart: each has an empty ball on both sides and nothing to
// pivot onto.
void TwoFarTriangles(TMeshSurface& m)
{
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {100, 0, 0}, {101, 0, 0}, {100, 1, 0}},
            {{0, 1, 2}, {3, 4, 5}});
  for (TMeshVertex& v : m.vertices) v.nz = 1;
}

TEST_F(BallPivotingTest, KeptTrianglesKeepTheirOrderOnTheFrontAndSwapOnTheBack)
{
  TMeshSurface m;
  TwoFarTriangles(m);
  for (PivotRun run : {&TMeshSurface::MeshAwareBallPivot, &TMeshSurface::BallPivot}) {
    for (bool front : {true, false}) {
      TLongProcessStruct s;
      s.single1 = 2;
      s.bool1 = front;
      (m.*run)(s);
      ASSERT_EQ(s.vd3.size(), 6u);
      const vectord3 first = front ? vectord3{0, 0, 0} : vectord3{1, 0, 0};
      EXPECT_EQ(s.vd3[0], first);
      EXPECT_EQ(s.vd3[2], (vectord3{0, 1, 0}));
      EXPECT_EQ(s.vd3[3], front ? (vectord3{100, 0, 0}) : (vectord3{101, 0, 0}));
    }
  }
  TLongProcessStruct smooth;
  smooth.single1 = 2;
  smooth.bool1 = false;
  m.BallPivotSmooth(smooth);
  ASSERT_EQ(smooth.vd3.size(), 6u);
  EXPECT_EQ(smooth.vd3[0], (vectord3{0, 0, 0}));
}

// A small kept triangle, far from a sliver whose circumcircle no ball of radius 5 fits
// and from a vertex without triangles: the smoothing pass pulls the sliver's unused
// corners together at the centroids of their rings, leaves the rest alone, recomputes the
// bounds, and the soup holds the kept triangle as it was, whichever side is asked for.
TEST_F(BallPivotingTest, SmoothingMovesOnlyUnusedVerticesOfTriangles)
{
  for (bool side : {true, false}) {
    TMeshSurface m;
    BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {100, 0, 0}, {110, 0, 0}, {105, 0.1f, 0},
                  {50, 50, 0}},
              {{0, 1, 2}, {3, 4, 5}});
    for (TMeshVertex& v : m.vertices) v.nz = 1;
    m.vertices[6].e = -1;
    m.CalculateBoundingCoords();
    TLongProcessStruct s;
    s.single1 = 5;
    s.bool1 = side;
    m.BallPivotSmooth(s);
    ASSERT_EQ(s.vd3, (TVd3Array{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})) << side;
    EXPECT_EQ(m.vertices[1].x, 1);
    EXPECT_EQ(m.vertices[6].x, 50);
    EXPECT_EQ(m.vertices[6].y, 50);
    for (int32_t v : {4, 5}) {
      EXPECT_NEAR(m.vertices[size_t(v)].x, m.vertices[3].x, 1e-3) << v;
      EXPECT_NEAR(m.vertices[size_t(v)].y, m.vertices[3].y, 1e-3) << v;
    }
    EXPECT_GT(m.vertices[3].x, 100);
    EXPECT_LT(m.vertices[3].x, 110);
    EXPECT_FLOAT_EQ(float(m.boundingCoords[1][0]),
                    std::max({m.vertices[3].x, m.vertices[4].x, m.vertices[5].x}));
  }
}

// Vertex normals against the face: the mesh-aware run keeps the mesh's order on the front
// side, the vertex-normal runs turn the kept triangles to their normals, whatever the side.
TEST_F(BallPivotingTest, VertexNormalRunsOrientKeptTrianglesByTheirNormals)
{
  TMeshSurface m;
  TwoFarTriangles(m);
  for (TMeshVertex& v : m.vertices) v.nz = -1;
  for (PivotRun run : {&TMeshSurface::MeshAwareBallPivot, &TMeshSurface::BallPivot,
                       &TMeshSurface::BallPivotSmooth}) {
    TLongProcessStruct s;
    s.single1 = 2;
    s.bool1 = true;
    (m.*run)(s);
    ASSERT_EQ(s.vd3.size(), 6u);
    const bool aware = run == &TMeshSurface::MeshAwareBallPivot;
    EXPECT_EQ(s.vd3[0], aware ? (vectord3{0, 0, 0}) : (vectord3{1, 0, 0})) << aware;
  }
}

// A gauge that presses Stop at its first step after the smoothing pass set it to 0 of 100
// (the reconstruction set it so first).
class SmoothingStopGauge : public TProgressGauge {
public:
  int32_t Position() const override { return position; }
  void SetPosition(int32_t p) override
  {
    position = p;
    if (starts == 2 && p > 0) LongProcessStop = true;
  }
  int32_t Max() const override { return max; }
  void SetMax(int32_t m) override
  {
    max = m;
    if (m == 100 && position == 0) ++starts;
  }
  int32_t position = 0, max = 0, starts = 0;
};

// The smoothing pass ends, whether every vertex is used (nothing moves) or Stop comes
// during it (the moves made stay), with the bounds recomputed, the clip box reset to them,
// a full redraw asked for and the whole soup of the reconstruction.
TEST_F(BallPivotingTest, SmoothingEndsWithBoundsClipRedrawAndTheWholeSoup)
{
  for (bool stop : {false, true}) {
    TMeshSurface m;
    if (stop)
      BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {100, 0, 0}, {110, 0, 0}, {105, 0.1f, 0}},
                {{0, 1, 2}, {3, 4, 5}});
    else
      TwoFarTriangles(m);
    for (TMeshVertex& v : m.vertices) v.nz = 1;
    const std::vector<TMeshVertex> before = m.vertices;
    m.boundingCoords = {{{-9, -9, -9}, {9, 9, 9}}};
    m.clip = {{{-7, -7, -7}, {7, 7, 7}}};
    m.SetRenderUpdate(nruNo);
    SmoothingStopGauge gauge;
    TLongProcessStruct s;
    s.single1 = stop ? 5 : 2;
    s.bool1 = true;
    if (stop) s.gauge = &gauge;
    m.BallPivotSmooth(s);
    EXPECT_EQ(LongProcessStop, stop);
    EXPECT_EQ(s.vd3.size(), stop ? 3u : 6u) << stop;
    if (stop) {
      // Stopped at the pass's first step, after T + 1 = 36 visits: the sliver's corners
      // have moved.
      EXPECT_EQ(gauge.position, 1);
      EXPECT_NE(m.vertices[4].x, before[4].x);
    } else {
      for (size_t v = 0; v < before.size(); ++v) EXPECT_EQ(m.vertices[v].x, before[v].x) << v;
    }
    float right = 0;
    for (const TMeshVertex& v : m.vertices) right = std::max(right, v.x);
    EXPECT_FLOAT_EQ(float(m.boundingCoords[1][0]), right);
    EXPECT_EQ(m.clip, m.boundingCoords);
    EXPECT_TRUE(m.needRenderUpdate() & RenderUpdateBit(nruFull));
    LongProcessStop = false;
  }
}

TEST_F(BallPivotingTest, RunsWithoutAResultLeaveTheSoupAsPassed)
{
  TMeshSurface m;
  TwoFarTriangles(m);
  TLongProcessStruct s;
  s.vd3 = {{7, 7, 7}};
  s.single1 = 0.5;  // below the mean edge
  m.MeshAwareBallPivot(s);
  EXPECT_EQ(s.vd3.size(), 1u);
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  s.single1 = 5;
  m.MeshAwareBallPivot(s);
  EXPECT_EQ(s.vd3.size(), 1u);
}

// A gauge that presses Stop the first time the run shows progress.
class StoppingGauge : public TProgressGauge {
public:
  int32_t Position() const override { return position; }
  void SetPosition(int32_t p) override
  {
    position = p;
    ++calls;
    if (calls > 2) LongProcessStop = true;
  }
  int32_t Max() const override { return max; }
  void SetMax(int32_t m) override { max = m; }
  int32_t position = 0, max = 0, calls = 0;
};

// The triangle (0,0) (1,0) (0,1) and a loose vertex (1.2, 1.2) beyond its long side, with a
// far triangle of the same area: pivoting adds the triangle over the long side, unless Stop
// comes while the kept triangles are written (the gauge presses it as the first one
// shows), which ends the run with what it kept so far.
TEST_F(BallPivotingTest, StopDuringTheKeptTrianglesReturnsThemWithoutPivoting)
{
  for (bool stop : {false, true}) {
    TMeshSurface m;
    BuildMesh(m,
              {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {100, 0, 0}, {101, 0, 0}, {100, 1, 0},
               {1.2f, 1.2f, 0}},
              {{0, 1, 2}, {3, 4, 5}});
    for (TMeshVertex& v : m.vertices) v.nz = 1;
    m.CalculateBoundingCoords();
    StoppingGauge gauge;
    TLongProcessStruct s;
    s.single1 = 2;
    s.bool1 = true;
    if (stop) s.gauge = &gauge;
    m.MeshAwareBallPivot(s);
    EXPECT_EQ(LongProcessStop, stop);
    ASSERT_EQ(s.vd3.size(), stop ? 3u : 9u) << "stop " << stop;
    if (!stop) {
      EXPECT_EQ(s.vd3[8], (vectord3{1.2f, 1.2f, 0})) << "the pivoted triangle's new corner";
    }
    LongProcessStop = false;
  }
}

// A dart o p m n (triangles o p m and o m n, all four on the open border) whose notch at m
// the ball fills with p m n, closing onto the used vertex n; a loose vertex x lies beyond
// p n. The new edge p n joins two border vertices of the source, so the mesh-aware run
// keeps it off the front and never reaches x; the plain run pivots on over it.
TEST_F(BallPivotingTest, AnEdgeClosedOntoTheSourcesBorderIsNotPivotedFurther)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {2, 0, 0}, {0.3f, 0.3f, 0}, {0, 2, 0}, {2.6f, 2.6f, 0}},
            {{0, 1, 2}, {0, 2, 3}});
  for (TMeshVertex& v : m.vertices) v.nz = 1;
  m.CalculateBoundingCoords();
  const vectord3 x{2.6f, 2.6f, 0};
  for (PivotRun run : {&TMeshSurface::MeshAwareBallPivot, &TMeshSurface::BallPivot}) {
    TLongProcessStruct s;
    s.single1 = 3;
    s.bool1 = true;
    (m.*run)(s);
    const bool aware = run == &TMeshSurface::MeshAwareBallPivot;
    ASSERT_EQ(s.vd3.size(), aware ? 9u : 12u) << aware;
    EXPECT_EQ(std::count(s.vd3.begin(), s.vd3.end(), x), aware ? 0 : 1) << aware;
  }
}

// Vertices without triangles, with their normals: the seed search starts the surface.
void SpherePoints(TMeshSurface& m)
{
  std::ifstream in(MORVANE_TEST_DATA "/mesh/isosurface/bpa_sphere_points.txt");
  std::vector<std::array<float, 6>> rows;
  std::array<float, 6> row;
  while (in >> row[0] >> row[1] >> row[2] >> row[3] >> row[4] >> row[5]) rows.push_back(row);
  m.SetVerticesLength(static_cast<int32_t>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    TMeshVertex& v = m.vertices[i];
    v.e = -1;
    v.x = rows[i][0], v.y = rows[i][1], v.z = rows[i][2];
    v.nx = rows[i][3], v.ny = rows[i][4], v.nz = rows[i][5];
  }
  m.CalculateBoundingCoords();
}

double BpaReference(const std::string& key)
{
  std::ifstream in(MORVANE_TEST_DATA "/mesh/isosurface/bpa_reference.txt");
  std::string k;
  double v;
  while (in >> k >> v)
    if (k == key) return v;
  throw std::runtime_error("no reference " + key);
}

TEST_F(BallPivotingTest, TheSeedSearchStopsOnCancel)
{
  TMeshSurface m;
  SpherePoints(m);
  for (TMeshVertex& v : m.vertices) v.nx = v.ny = v.nz = 0;  // no triangle can face anywhere
  StoppingGauge gauge;
  TLongProcessStruct s;
  s.single1 = 20;
  s.gauge = &gauge;
  m.MeshAwareBallPivot(s);
  EXPECT_TRUE(LongProcessStop);
  EXPECT_LE(gauge.calls, 4);
  EXPECT_TRUE(s.vd3.empty());
}

TEST_F(BallPivotingTest, SpherePointsGiveASurfaceLikeOpen3Ds)
{
  TMeshSurface points;
  SpherePoints(points);
  TLongProcessStruct s;
  s.single1 = static_cast<float>(BpaReference("radius"));
  s.bool1 = true;
  points.MeshAwareBallPivot(s);
  RecordingServices console;
  TMeshSurface result;
  ASSERT_TRUE(result.CreateFromTriSoup(s.vd3));
  const double triangles = BpaReference("triangles");
  EXPECT_GT(result.TriangleCount(), 0.9 * triangles);
  EXPECT_LT(result.TriangleCount(), 1.1 * 572);  // a closed surface over 288 points
  EXPECT_NEAR(SurfaceArea(result), BpaReference("area"), 0.05 * BpaReference("area"));
  EXPECT_GT(SignedVolume(result), 0);  // facing along the points' normals, outward
  if (BpaReference("watertight") == 1) {
    EXPECT_TRUE(ClosedAndConsistent(result));
  }
}

// A ball a hundred times the sphere's radius rolled over the 140 triangles of an OpenSCAD
// sphere, whose quads are flat and cocircular: the ball meets each quad's other diagonal
// without turning, and the run once wrote those triangles over the old ones for ever.
TEST_F(BallPivotingTest, ABallFarLargerThanTheMeshEndsWithAManifoldSurfaceFacingOut)
{
  TMeshSurface sphere;
  RecordingServices console;
  sphere.LoadFromFile(MORVANE_TEST_DATA "/app/objects/openscad_sphere.stl", nullptr, true);
  ASSERT_EQ(sphere.TriangleCount(), 140);
  std::atomic<bool> ended{false}, watchdogStopped{false};
  std::thread watchdog([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ended) watchdogStopped = LongProcessStop = true;
  });
  TLongProcessStruct s;
  s.single1 = 10000;  // 1000 mm over a sphere of 10 mm radius
  s.bool1 = true;
  sphere.MeshAwareBallPivot(s);
  ended = true;
  watchdog.join();
  ASSERT_FALSE(watchdogStopped) << "the run did not end by itself";
  ASSERT_EQ(s.vd3.size() % 3, 0u);
  const size_t triangles = s.vd3.size() / 3;
  EXPECT_GT(triangles, 70u);
  EXPECT_LE(triangles, 140u);
  // Each edge, taken in the direction its triangle runs along it, once at most: no edge has
  // a third triangle and no two triangles on an edge disagree in their facing.
  std::map<std::pair<vectord3, vectord3>, int> directed;
  for (size_t t = 0; t < triangles; ++t)
    for (int c = 0; c < 3; ++c) {
      const auto edge = std::make_pair(s.vd3[3 * t + c], s.vd3[3 * t + (c + 1) % 3]);
      EXPECT_EQ(++directed[edge], 1) << t;
    }
  TMeshSurface result;
  ASSERT_TRUE(result.CreateFromTriSoup(s.vd3));
  EXPECT_GT(SignedVolume(result), 0);  // facing out, as the sphere does
  EXPECT_LE(SurfaceArea(result), SurfaceArea(sphere) * (1 + 1e-9));
}

}  // namespace
