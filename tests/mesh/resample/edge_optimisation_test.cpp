// Edge optimisation: a flat grid keeps every edge, a twisted one loses summed dihedral
// sharpness (measured here with the published cost, (L (1 - cos))^(1/4) per inner edge),
// runs repeat exactly, and the normals are recomputed.

#include <cmath>

#include <gtest/gtest.h>

#include "framework/program/progress_gauge.h"
#include "mesh/resample/resample_checks.h"
#include "mesh/smoothing/smoothing_fixtures.h"

namespace {

std::array<double, 3> P(const TMeshSurface& m, int32_t v)
{
  return {m.vertices[size_t(v)].x, m.vertices[size_t(v)].y, m.vertices[size_t(v)].z};
}

std::array<double, 3> UnitNormal(const TMeshSurface& m, int32_t tri)
{
  const auto a = P(m, m.edges[size_t(3 * tri)].v), b = P(m, m.edges[size_t(3 * tri + 1)].v),
             c = P(m, m.edges[size_t(3 * tri + 2)].v);
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  std::array<double, 3> n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (double& x : n) x /= l;
  return n;
}

double TotalSharpness(const TMeshSurface& m)
{
  double sum = 0;
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
    const int32_t t = m.edges[size_t(h)].e;
    if (t < h) continue;
    const auto a = P(m, m.edges[size_t(h)].v), b = P(m, m.edges[size_t(MeshPrev(h))].v);
    const double L = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    const auto n1 = UnitNormal(m, h / 3), n2 = UnitNormal(m, t / 3);
    const double c = std::min(1.0, n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2]);
    sum += std::pow(L * (1 - c), 0.25);
  }
  return sum;
}

TEST(EdgeOptimisation, FlatGridKeepsItsEdgesAndGetsItsNormals)
{
  TMeshSurface m;
  BuildGrid(m, 6);
  for (auto& v : m.vertices) v.nx = v.ny = v.nz = 0;
  const std::vector<TMeshEdge> before = m.edges;
  TLongProcessStruct s;
  {
    const RecordingServices services;
    m.OptimizeEdges(s);
    EXPECT_EQ(services.draws, 11) << "the display is redrawn after each of the 11 passes";
  }
  EXPECT_EQ(s.int1, 0);
  for (size_t h = 0; h < before.size(); ++h) EXPECT_EQ(m.edges[h].v, before[h].v);
  for (const auto& v : m.vertices) EXPECT_FLOAT_EQ(v.nz, 1.0f);

  TMeshSurface tri;
  BuildMesh(tri, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  s = {};
  tri.OptimizeEdges(s);
  EXPECT_EQ(s.int1, 0);
}

// A saddle z = 0.4 x y over a grid whose diagonals run against the twist.
void BuildSaddle(TMeshSurface& m)
{
  BuildGrid(m, 8);
  for (auto& v : m.vertices) v.z = 0.4f * (v.x - 4) * (v.y - 4);
}

TEST(EdgeOptimisation, LowersTheSummedSharpnessAndRepeats)
{
  TMeshSurface a, b;
  BuildSaddle(a);
  BuildSaddle(b);
  const double before = TotalSharpness(a);
  MeshRandSeed = 12345;
  TLongProcessStruct s;
  a.OptimizeEdges(s);
  EXPECT_GT(s.int1, 0);
  EXPECT_LT(TotalSharpness(a), before);
  EXPECT_EQ(MeshFault(a), "");
  EXPECT_EQ(a.vertices.size(), b.vertices.size());
  TLongProcessStruct t;
  b.OptimizeEdges(t);
  EXPECT_EQ(t.int1, s.int1);
  for (size_t h = 0; h < a.edges.size(); ++h) EXPECT_EQ(a.edges[h].v, b.edges[h].v);
}

// Counts the passes on a bar of 10 and, when asked, stops the run at the end of a pass.
class PassGauge : public TProgressGauge {
public:
  explicit PassGauge(int32_t stopAt) : stopAt_(stopAt) {}
  int32_t Position() const override { return position_; }
  void SetPosition(int32_t position) override
  {
    position_ = position;
    if (stopAt_ > 0 && position == stopAt_) LongProcessStop = true;
  }
  int32_t Max() const override { return max_; }
  void SetMax(int32_t max) override
  {
    max_ = max;
    if (firstMax_ < 0) firstMax_ = max;
  }
  int32_t firstMax_ = -1, max_ = 100, position_ = -1;

private:
  int32_t stopAt_;
};

TEST(EdgeOptimisation, TheBarCountsPassesAndAStopEndsThemWithTheWorkKept)
{
  TMeshSurface whole;
  BuildSaddle(whole);
  PassGauge bar(0);
  TLongProcessStruct s;
  s.gauge = &bar;
  whole.OptimizeEdges(s);
  EXPECT_EQ(bar.firstMax_, 10);
  EXPECT_EQ(bar.position_, 11);

  // Stopped after the first pass: its flips are counted and kept, no second pass runs,
  // and the normals are still recomputed.
  TMeshSurface stopped;
  BuildSaddle(stopped);
  for (auto& v : stopped.vertices) v.nx = v.ny = v.nz = 0;
  PassGauge stopper(1);
  TLongProcessStruct t;
  t.gauge = &stopper;
  {
    const RecordingServices services;
    stopped.OptimizeEdges(t);
    EXPECT_EQ(services.draws, 1);
  }
  LongProcessStop = false;
  EXPECT_GT(t.int1, 0);
  EXPECT_LE(t.int1, s.int1);
  EXPECT_EQ(stopper.position_, 1);
  EXPECT_EQ(MeshFault(stopped), "");
  for (const auto& v : stopped.vertices) EXPECT_GT(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 0.5f);
}

}  // namespace
