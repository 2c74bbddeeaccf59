// Primitive shapes: counts, closedness and orientation, sizes and volumes against their
// formulas, and the reset matrix.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/volume_grids.h"

namespace {

// One row of the count table: the number handed to CreateShape and the vertex and triangle counts
// it must give.
struct ShapeCase {
  int32_t type;
  size_t vertices;
  int32_t triangles;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShapeCase; without it a failing case prints as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os)
{
  *os << "shape " << c.type;
}

class PrimitiveShapesTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapesTest, IsAClosedOutwardShapeOfItsSize)
{
  const ShapeCase c = GetParam();
  TMeshSurface m;
  // Makes the matrix differ from identity first; otherwise the last check would pass even if
  // CreateShape left it alone.
  m.theMatrix[12] = 50;
  m.CreateShape(c.type);
  EXPECT_EQ(m.vertices.size(), c.vertices);
  EXPECT_EQ(m.TriangleCount(), c.triangles);
  EXPECT_TRUE(ClosedAndConsistent(m));
  EXPECT_GT(SignedVolume(m), 0);
  EXPECT_EQ(m.theMatrix, MatrixIdentity4x4D());
}

// The closed spheres obey F = 2V - 4, as 2 * 42 - 4 = 80; the torus has F = 2V = 1920. Types 7 and
// -1 must give the cube's counts.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShapesTest,
                         ::testing::Values(ShapeCase{0, 8, 12}, ShapeCase{1, 42, 80},
                                           ShapeCase{2, 162, 320}, ShapeCase{3, 642, 1280},
                                           ShapeCase{4, 960, 1920}, ShapeCase{7, 8, 12},
                                           ShapeCase{-1, 8, 12}));

TEST(PrimitiveShapes, CubeIsTheBoxOfEdge200)
{
  TMeshSurface m;
  m.CreateShape(0);
  // Pins which corner comes first, which the symmetric loop below cannot notice.
  EXPECT_EQ(m.vertices[0].x, 100);
  EXPECT_EQ(m.vertices[0].y, -100);
  EXPECT_EQ(m.vertices[0].z, -100);
  for (const TMeshVertex& v : m.vertices)
    EXPECT_TRUE(std::abs(v.x) == 100 && std::abs(v.y) == 100 && std::abs(v.z) == 100);
  EXPECT_DOUBLE_EQ(SignedVolume(m), 8e6);
}

TEST(PrimitiveShapes, SpheresLieOnRadius100AndApproachItsVolume)
{
  // An inscribed polyhedron lies between the ball of its vertices and the ball of its
  // nearest face plane.
  auto ballVolume = [](double r) { return 4.0 / 3.0 * std::numbers::pi * r * r * r; };
  for (int32_t level = 1; level <= 3; ++level) {
    TMeshSurface m;
    m.CreateShape(level);
    for (const TMeshVertex& v : m.vertices)
      EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 100, 1e-3);
    double inradius = 100;
    for (int32_t t = 0; t < m.TriangleCount(); ++t) {
      const TMeshVertex &a = m.vertices[m.edges[3 * t].v], &b = m.vertices[m.edges[3 * t + 1].v],
                        &c = m.vertices[m.edges[3 * t + 2].v];
      const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z},
                   w[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
      // The cross product of two sides, not normalised; it points outward only if the triangle is
      // wound that way.
      const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                           u[0] * w[1] - u[1] * w[0]};
      // Signed distance of the face plane from the origin. An inward-facing triangle makes it
      // negative, so the bound on inradius fails too.
      inradius = std::min(inradius, (n[0] * a.x + n[1] * a.y + n[2] * a.z) /
                                        std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
    }
    const double volume = SignedVolume(m);
    EXPECT_LT(volume, ballVolume(100)) << level;
    EXPECT_GT(volume, ballVolume(inradius)) << level;
    // The allowed gap shrinks fourfold per level, as halved edges should give: the bounds are 90,
    // 97.5 and 99.375.
    EXPECT_GT(inradius, 100 * (1 - 0.2 / (1 << (2 * level - 1)))) << level;
  }
  TMeshSurface low;
  low.CreateShape(1);
  T1DIntegerArray ring;
  bool onBoundary = false;
  // With 80 triangles there are 120 edges, so the ring sizes sum to 240: twelve vertices of 5
  // neighbours and thirty of 6.
  for (int32_t v = 0; v < 42; ++v) {
    low.GetRingNeighbourhood(v, ring, onBoundary);
    EXPECT_TRUE(ring.size() == 5 || ring.size() == 6);
    EXPECT_FALSE(onBoundary);
  }
}

TEST(PrimitiveShapes, TorusSpansItsRadiiAndVolume)
{
  TMeshSurface m;
  m.CreateShape(4);
  // The outer reach is 100 + 35, ring radius plus tube radius; in z only the tube's 35 counts.
  EXPECT_NEAR(m.boundingCoords[0][0], -135, 1e-3);
  EXPECT_NEAR(m.boundingCoords[1][1], 135, 1e-3);
  EXPECT_NEAR(m.boundingCoords[0][2], -35, 1e-3);
  EXPECT_NEAR(m.boundingCoords[1][2], 35, 1e-3);
  int32_t V = 0, E = 0, F = 0;
  m.CalcEulerDetails(V, E, F);
  // Three half-edges per triangle, two per edge: 1920 * 3 / 2. Then V - E + F = 960 - 2880 + 1920
  // = 0, as for one handle.
  EXPECT_EQ(E, 2880);
  // 2 pi^2 R r^2 for the smooth torus; the 16-sided tube keeps sin(2 pi/16) 8 / pi of
  // its cross-section, the 60 turns around the ring lose almost nothing.
  const double smooth = 2 * std::numbers::pi * std::numbers::pi * 100 * 35 * 35;
  // The factor is about 0.9745, so the 1 % tolerance below tells the 16-sided tube from a round
  // one.
  const double polygon = smooth * 8 * std::sin(2 * std::numbers::pi / 16) / std::numbers::pi;
  EXPECT_NEAR(SignedVolume(m), polygon, 0.01 * polygon);
}

}  // namespace
