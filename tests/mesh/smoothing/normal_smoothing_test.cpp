// Smoothing of vertex normals, worked by hand on a flat grid.

#include <cmath>

#include <gtest/gtest.h>

#include "mesh/smoothing/smoothing_fixtures.h"

namespace {

// The grid's normals are +z; the centre's is turned to +x. Its six neighbours give
// (1, 0, 6) / 7, normalised (1, 0, 6) / sqrt(37); positions stay.
TEST(NormalSmoothing, EachNormalBecomesTheMeanOfItselfAndItsRing)
{
  TMeshSurface m;
  BuildGrid(m, 2);
  m.vertices[4].nx = 1, m.vertices[4].nz = 0;
  const std::vector<TMeshVertex> before = m.vertices;
  m.SmoothNormals(1);
  EXPECT_NEAR(m.vertices[4].nx, 1 / std::sqrt(37.0), 1e-6);
  EXPECT_NEAR(m.vertices[4].nz, 6 / std::sqrt(37.0), 1e-6);
  // Corner 0 sees 1, 3 and the centre: (1, 0, 3), normalised.
  EXPECT_NEAR(m.vertices[0].nx, 1 / std::sqrt(10.0), 1e-6);
  for (size_t v = 0; v < before.size(); ++v) EXPECT_EQ(m.vertices[v].x, before[v].x);
}

// A normal whose ring cancels it keeps its own (not normalised); a vertex without
// triangles has its own normal normalised.
TEST(NormalSmoothing, CancellingRingsKeepTheOwnNormalAndLoneVerticesAreNormalised)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}});
  const vector3 normals[] = {{0, 0, 2}, {0, 0, -1}, {0, 0, -1}, {0, 3, 4}};
  for (int v = 0; v < 4; ++v)
    m.vertices[size_t(v)].nx = normals[v][0], m.vertices[size_t(v)].ny = normals[v][1],
    m.vertices[size_t(v)].nz = normals[v][2];
  m.SmoothNormals(1);
  EXPECT_EQ(m.vertices[0].nz, 2) << "2 - 1 - 1 = 0: kept as it was";
  EXPECT_FLOAT_EQ(m.vertices[3].ny, 0.6f);
  EXPECT_FLOAT_EQ(m.vertices[3].nz, 0.8f);
}

}  // namespace
