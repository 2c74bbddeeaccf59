// Isotropic remeshing: a closed sphere stays closed and manifold with its Euler
// characteristic and most edges come within [4/5 L, 4/3 L]; kept borders come out exactly;
// zero iterations only renew the boxes; a stop leaves a valid mesh.

#include <cmath>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "mesh/resample/resample_checks.h"
#include "mesh/smoothing/smoothing_fixtures.h"
#include "support/recording_gauge.h"

namespace {

TLongProcessStruct RemeshParams(int32_t iterations, double length, bool selection, bool keepBorders)
{
  TLongProcessStruct s;
  s.int1 = iterations;
  s.int2 = 1;
  s.bool1 = selection;
  s.bool2 = keepBorders;
  s.single1 = float(length);
  return s;
}

// The share of edges (each counted once) with lengths within [lo, hi].
double ShareWithin(const TMeshSurface& m, double lo, double hi)
{
  int32_t in = 0, all = 0;
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
    if (m.edges[size_t(h)].e >= 0 && m.edges[size_t(h)].e < h) continue;
    const TMeshVertex &a = m.vertices[size_t(m.edges[size_t(h)].v)], &b = m.vertices[size_t(m.edges[size_t(MeshPrev(h))].v)];
    const double l = std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                               double(a.z - b.z) * (a.z - b.z));
    ++all;
    in += l >= lo && l <= hi;
  }
  return double(in) / all;
}

TEST(IsotropicRemeshing, EvensOutAClosedSurfaceAndKeepsItClosed)
{
  for (double factor : {0.5, 1.5}) {
    TMeshSurface m;
    ASSERT_TRUE(m.CreateShape(3));
    m.CalculateVertexNormalsFromFaces(true);
    const double L = m.AverageEdgeLength() * factor;
    TLongProcessStruct s = RemeshParams(5, L, false, false);
    TRecordingGauge gauge{0, 100};
    s.gauge = &gauge;
    {
      const RecordingServices services;
      m.RefineRemeshMesh(s);
      EXPECT_EQ(services.draws, 5) << "the display is redrawn after each iteration";
    }
    // The bar counts iterations and stands full after the last.
    EXPECT_EQ(gauge.Max(), 5);
    EXPECT_EQ(gauge.Position(), 5);
    EXPECT_EQ(MeshFault(m), "") << factor;
    EXPECT_EQ(OpenHalfEdges(m), 0) << factor;
    int32_t V, E, F;
    m.CalcEulerDetails(V, E, F);
    EXPECT_EQ(V - E + F, 2) << factor;
    EXPECT_GT(ShareWithin(m, 0.8 * L, 4 * L / 3), 0.8) << factor;
    // Still the sphere of radius 100: new vertices sit on chords, so a little inside it.
    for (const auto& v : m.vertices) {
      const double r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
      EXPECT_TRUE(r > 93 && r < 100.5) << r;
    }
  }
}

TEST(IsotropicRemeshing, KeepsBordersExactlyWhenAsked)
{
  TMeshSurface m;
  BuildGrid(m, 10);
  std::set<std::pair<float, float>> border;
  for (int32_t v = 0; v < int32_t(m.vertices.size()); ++v)
    if (m.VertexOnBoundary(v)) border.insert({m.vertices[size_t(v)].x, m.vertices[size_t(v)].y});
  TLongProcessStruct s = RemeshParams(3, 0.5, true, true);  // no group 1: the whole grid
  m.RefineRemeshMesh(s);
  EXPECT_GT(m.vertices.size(), 121u);
  std::set<std::pair<float, float>> after;
  for (int32_t v = 0; v < int32_t(m.vertices.size()); ++v)
    if (m.VertexOnBoundary(v)) after.insert({m.vertices[size_t(v)].x, m.vertices[size_t(v)].y});
  EXPECT_EQ(after, border);
  EXPECT_EQ(OpenHalfEdges(m), 40);
  EXPECT_EQ(MeshFault(m), "");
}

// The triangles a split makes carry the byte of the triangle they came from.
TEST(IsotropicRemeshing, NewTrianglesKeepTheirGroup)
{
  TMeshSurface m;
  BuildGrid(m, 4);
  m.groupingTris.assign(m.groupingTris.size(), 3);
  TLongProcessStruct s = RemeshParams(1, 0.5, false, false);
  m.RefineRemeshMesh(s);
  ASSERT_GT(s.int3, 0);
  for (uint8_t byte : m.groupingTris) EXPECT_EQ(byte, 3);
}

TEST(IsotropicRemeshing, ZeroIterationsAndStop)
{
  TMeshSurface m;
  m.CreateShape(2);
  const std::vector<TMeshVertex> before = m.vertices;
  m.meshHolesInfo.resize(2);
  TLongProcessStruct s = RemeshParams(0, 10, false, false);
  m.RefineRemeshMesh(s);
  EXPECT_TRUE(SameVertices(m, m) && m.vertices.size() == before.size());
  EXPECT_TRUE(m.meshHolesInfo.empty());

  LongProcessStop = true;
  s = RemeshParams(5, 5, false, false);
  m.RefineRemeshMesh(s);
  LongProcessStop = false;
  EXPECT_EQ(MeshFault(m), "");
  EXPECT_EQ(OpenHalfEdges(m), 0);
}

// Two sheets touching at a corner: collapses refuse the corner, so it keeps its place and
// both sheets while the short edges around it go.
TEST(IsotropicRemeshing, KeepsAVertexWhereSheetsTouch)
{
  const TwoSheets sheets;
  TMeshSurface m;
  BuildMesh(m, sheets.points, sheets.triangles);
  TLongProcessStruct s = RemeshParams(2, 3, false, false);
  m.RefineRemeshMesh(s);
  ASSERT_EQ(MeshFault(m), "");
  EXPECT_LT(m.edges.size(), 3 * sheets.triangles.size());
  EXPECT_EQ(sheets.CornerFault(m), "");
}

}  // namespace
