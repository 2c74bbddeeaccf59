// Whole-mesh measures against hand-worked cases, and freezing the object matrix.

#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Checks whole-mesh measures and FreezeTransform on shapes small enough to work out by hand. Each
// test builds its own mesh, so nothing carries over between them. MeshArea and MeshVolume convert
// units, giving 0.06 for a coordinate area of 6 and 0.001 for a unit cube, while MeshAreaScaled
// answers in plain coordinate units. Placement comes from theMatrix, whose entries 0, 5 and 10
// scale the axes here and whose entry 12 moves along x; freezing writes it into the vertices and
// resets it to the identity.
TEST(MeshMeasures, RightTriangleThreeFour)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
  EXPECT_DOUBLE_EQ(m.MeshArea(), 0.06);
  EXPECT_DOUBLE_EQ(m.MeshAreaScaled({1, 1, 1}), 6);
  EXPECT_DOUBLE_EQ(m.MeshAreaScaled({2, 1, 1}), 12);
  EXPECT_DOUBLE_EQ(m.AverageEdgeLength(), 4);
  EXPECT_FLOAT_EQ(m.AverageTriangleSize(), 4);
  // A lone triangle encloses nothing, and -1 stands for "no volume".
  EXPECT_EQ(m.MeshVolume(), -1);
  vectord3 c;
  EXPECT_TRUE(m.MeshCentroid(c, false, false));
  EXPECT_DOUBLE_EQ(c[0], 1);
  EXPECT_DOUBLE_EQ(c[1], 4.0 / 3);
}

TEST(MeshMeasures, ClosedCube)
{
  TMeshSurface m;
  BuildCube(m);
  EXPECT_DOUBLE_EQ(m.MeshVolume(), 0.001);
  EXPECT_DOUBLE_EQ(m.MeshArea(), 0.06);
  // 12 sides of length 1 and 6 diagonals of sqrt(2), each counted once.
  EXPECT_NEAR(m.AverageEdgeLength(), (12 + 6 * std::sqrt(2.0)) / 18, 1e-12);
  m.theMatrix = MatrixIdentity4x4D();
  m.theMatrix[0] = m.theMatrix[5] = m.theMatrix[10] = 2;
  EXPECT_NEAR(m.MeshVolume(), 0.008, 1e-15);
  EXPECT_NEAR(m.CentroidRadius({0, 0, 0}, true), 2 * std::sqrt(3.0), 1e-12);
  // Removing a single triangle opens the cube, which is enough to lose the volume.
  m.DeleteTriangles({true, false, false, false, false, false, false, false, false, false, false, false});
  EXPECT_EQ(m.MeshVolume(), -1);
}

// Stretching z by 2 doubles the area of the triangle standing in x = 5 and leaves the
// one lying in z = 0 as it was: the centroid of the stretched surface weights them 1 : 2,
// (0.5 * 1/3 + 1 * 5) / 1.5 = 31/9 in x, (1 * 2/3) / 1.5 = 4/9 in z.
TEST(MeshMeasures, ScaledCentroidWeightsTheTrianglesByTheirStretchedAreas)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {5, 1, 0}, {5, 0, 1}},
            {{0, 1, 2}, {3, 4, 5}});
  const vectord3 c = m.MeshCentroidScaled({1, 1, 2});
  EXPECT_NEAR(c[0], 31.0 / 9, 1e-12);
  EXPECT_NEAR(c[1], 1.0 / 3, 1e-12);
  EXPECT_NEAR(c[2], 4.0 / 9, 1e-12);
  // Unscaled, both triangles weigh 0.5: (1/3 + 5) / 2 = 8/3 in x and (0 + 1/3) / 2 = 1/6 in z.
  const vectord3 plain = m.MeshCentroidScaled({1, 1, 1});
  EXPECT_NEAR(plain[0], 8.0 / 3, 1e-12);
  EXPECT_NEAR(plain[2], 1.0 / 6, 1e-12);
  TMeshSurface empty;
  EXPECT_EQ(empty.MeshCentroidScaled({1, 1, 2}), (vectord3{0, 0, 0}));
}

// The result is the lowest coordinate along the axis, capped at 0: a lowest z of 1 gives 0, a z of
// -5 gives -5. Axis 2 is z, and 3 throws.
TEST(MeshMeasures, HeightBelowPlaneNeverAboveZero)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}, {{0, 1, 2}});
  EXPECT_EQ(m.HeightBelowPlane(2), 0);
  m.vertices[1].z = -5;
  EXPECT_EQ(m.HeightBelowPlane(2), -5);
  EXPECT_THROW(m.HeightBelowPlane(3), std::out_of_range);
}

TEST(MeshMeasures, SelectionAbsentMeansAllTriangles)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {10, 0, 0}}, {{0, 1, 2}, {1, 3, 2}});
  vectord3 all, selected;
  m.MeshCentroid(all, false, false);
  // The two triangles differ in area (6 and 14) and in centroid, so counting just one of them
  // would show.
  m.MeshCentroid(selected, true, false);
  EXPECT_EQ(all, selected);
}

TEST(MeshMeasures, FreezingAMirrorKeepsNormalsOutwards)
{
  TMeshSurface m;
  BuildCube(m);
  m.CalculateVertexNormalsFromFaces(true);
  m.theMatrix = MatrixIdentity4x4D();
  m.theMatrix[0] = -1;
  m.theMatrix[12] = 5;
  // The matrix maps x to 5 - x, which reverses the winding. Freezing has to turn the triangles
  // round as well, or normals recomputed from the faces would point inwards.
  m.FreezeTransform();
  EXPECT_EQ(m.theMatrix, MatrixIdentity4x4D());
  EXPECT_EQ(m.vertices[1].x, 4.0f);
  // Vertex 1 was the corner (1,0,0); now at (4,0,0), the cube spans x 4..5.
  EXPECT_LT(m.vertices[1].nx, 0);
  TMeshSurface fresh;
  fresh.CopyDataFrom(m);
  fresh.CalculateVertexNormalsFromFaces(true);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    EXPECT_NEAR(fresh.vertices[i].nx, m.vertices[i].nx, 1e-6);
    EXPECT_NEAR(fresh.vertices[i].ny, m.vertices[i].ny, 1e-6);
  }
  EXPECT_DOUBLE_EQ(m.MeshVolume(), 0.001);
  EXPECT_TRUE(m.DirtyLink);
}

TEST(MeshMeasures, FreezingCarriesScannerDirectionAndIsolinesAndForgetsTheWarp)
{
  TMeshSurface m;
  BuildCube(m);
  m.theMatrix = MatrixIdentity4x4D();
  m.theMatrix[0] = 2;  // x doubled, then moved by 5 along x
  m.theMatrix[12] = 5;
  m.scannerDir = {1, 1, 0};
  m.isoLinePoints = {{1, 1, 1}};
  m.originalVertices = {{0, 0, 0}};
  m.WarpPrepared = true;
  m.FreezeTransform();
  EXPECT_NEAR(m.scannerDir[0], 2 / std::sqrt(5.0), 1e-6);  // a direction: not moved, renormalised
  EXPECT_NEAR(m.scannerDir[1], 1 / std::sqrt(5.0), 1e-6);
  EXPECT_EQ(m.isoLinePoints[0], (vector3{7, 1, 1}));
  EXPECT_TRUE(m.originalVertices.empty());
  EXPECT_FALSE(m.WarpPrepared);
  EXPECT_DOUBLE_EQ(m.MeshVolume(), 0.002);
}

TEST(MeshMeasures, VertexMeanAndCentroidSize)
{
  // The cube's corners lie sqrt(3)/2 from their mean (0.5, 0.5, 0.5).
  TMeshSurface m;
  BuildCube(m);
  vectord3 mean;
  ASSERT_TRUE(m.VerticesAverage(mean, false, false));
  EXPECT_EQ(mean, (vectord3{0.5, 0.5, 0.5}));
  // CentroidSize answers in other units than the vertices; the factor brings it back to
  // coordinates before comparing.
  EXPECT_NEAR(m.CentroidSize(false) * LengthUnitFactor, std::sqrt(0.75), 1e-12);
  m.theMatrix = MatrixIdentity4x4D();
  m.theMatrix[0] = m.theMatrix[5] = m.theMatrix[10] = 4;
  EXPECT_NEAR(m.CentroidSize(true) * LengthUnitFactor, 4 * std::sqrt(0.75), 1e-12);
  TMeshSurface empty;
  EXPECT_FALSE(empty.VerticesAverage(mean, false, false));
  EXPECT_EQ(empty.CentroidSize(false), 0);
}

}  // namespace
