// Mass properties of a thin shell against hand-worked tensors, the closed form of a
// spherical shell, and VTK's vtkMassProperties (area and volume of OpenSCAD shapes).

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

void ExpectTensor(const TMatrix3d& t, const TMatrix3d& expected, double tol)
{
  for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(t[i], expected[i], tol) << "entry " << i;
}

TEST(MeshInertia, RightTriangleAboutItsCentroid)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  m.CalcDynamicsVariables();
  const double mass = 0.0005;
  EXPECT_DOUBLE_EQ(m.mass, mass);
  EXPECT_DOUBLE_EQ(m.invMass, 1 / mass);
  EXPECT_NEAR(m.CG[0], 1.0 / 3, 1e-15);
  EXPECT_NEAR(m.CG[1], 1.0 / 3, 1e-15);
  ExpectTensor(m.InertiaTensor, {mass / 18, mass / 36, 0, mass / 36, mass / 18, 0, 0, 0, mass / 9},
               1e-15);
  // The tensor times its inverse is the identity; the moments ascend.
  ExpectTensor(MatrixMultiply3x3D(m.InertiaTensor, m.invInertiaTensor), {1, 0, 0, 0, 1, 0, 0, 0, 1},
               1e-9);
  EXPECT_NEAR(m.eigenValues[0], mass / 36, 1e-15);
  EXPECT_NEAR(m.eigenValues[2], mass / 9, 1e-15);
}

TEST(MeshInertia, CubeShellAndStretchedScale)
{
  TMeshSurface cube;
  BuildCube(cube);
  for (TMeshVertex& v : cube.vertices) {
    v.x = v.x * 2 - 1;
    v.y = v.y * 2 - 1;
    v.z = v.z * 2 - 1;
  }
  cube.velocity = {1, 2, 3};
  cube.SurfaceHasChangedSoUpdateDependents({tcAll});
  EXPECT_NEAR(cube.mass, 0.024, 1e-15);
  EXPECT_NEAR(std::fabs(cube.CG[0]) + std::fabs(cube.CG[1]) + std::fabs(cube.CG[2]), 0, 1e-15);
  // A thin cubic shell of side a: I = 5/18 M a^2 about every axis.
  const double I = 5.0 / 18 * 0.024 * 4;
  ExpectTensor(cube.InertiaTensor, {I, 0, 0, 0, I, 0, 0, 0, I}, 1e-15);
  EXPECT_EQ(cube.velocity, (vectord3{0, 0, 0}));

  // Scale (2, 1, 1) in the matrix: the properties of the cube stretched along x.
  TMeshSurface stretched;
  stretched.CopyDataFrom(cube);
  for (TMeshVertex& v : stretched.vertices) v.x *= 2;
  stretched.CalcDynamicsVariables();
  cube.theMatrix = MatrixRotationAxis4x4D(0.3, 0, 0, 1);
  for (size_t c = 0; c < 3; ++c) cube.theMatrix[c] *= 2;
  cube.theMatrix[12] = 5;
  cube.CalcDynamicsVariables();
  EXPECT_NEAR(cube.pose.s[0], 2, 1e-12);
  EXPECT_NEAR(cube.pose.s[1], 1, 1e-12);
  EXPECT_NEAR(cube.pose.p[0], 5, 1e-12);
  EXPECT_NEAR(std::fabs(cube.pose.q.z), std::sin(0.15), 1e-12);
  EXPECT_NEAR(cube.mass, stretched.mass, 1e-15);
  ExpectTensor(cube.InertiaTensor, stretched.InertiaTensor, 1e-15);
}

TEST(MeshInertia, SphereShellAndVtkMassProperties)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/solid/mass_properties.txt");
  std::string line;
  std::getline(in, line);
  std::string name;
  double volume = 0, area = 0, admesh = 0;
  int32_t shapes = 0;
  while (in >> name >> volume >> area >> admesh) {
    TMeshSurface m;
    ASSERT_TRUE(m.CreateFromTriSoup(ReadOffSoup("solid/" + name + ".off")));
    m.CalcDynamicsVariables();
    EXPECT_NEAR(m.mass / 0.001, area, 1e-6 * area) << name;
    EXPECT_NEAR(m.MeshVolume() * 1000, volume, 1e-6 * volume) << name;
    ++shapes;
    if (name != "hollow_sphere") continue;
    // A spherical shell of radius R: I = 2/3 M R^2 about any axis through its centre.
    const double I = 2.0 / 3 * m.mass * 100;
    ExpectTensor(m.InertiaTensor, {I, 0, 0, 0, I, 0, 0, 0, I}, 0.005 * I);
  }
  EXPECT_EQ(shapes, 3);
}

TEST(MeshInertia, SliverCountsForMassButNotForTheTensor)
{
  // The right triangle of the first case plus a sliver of area 5e-8 (dm 5e-11) far away:
  // the sliver adds its area to the mass, its moments (and their shift) to nothing.
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {50, 0, 0}, {51, 0, 0}, {50, 1e-7f, 0}},
            {{0, 1, 2}, {3, 4, 5}});
  m.CalcDynamicsVariables();
  EXPECT_NEAR(m.mass, 0.0005 + 5e-11, 1e-16);
  const double mass = 0.0005;
  const vectord3 triangleCentroid{1.0 / 3, 1.0 / 3, 0};
  ExpectTensor(m.CalcInertiaTensorScaled({1, 1, 1}, triangleCentroid),
               {mass / 18, mass / 36, 0, mass / 36, mass / 18, 0, 0, 0, mass / 9}, 1e-15);
}

TEST(MeshInertia, WorldTensorOfATranslatedMeshEqualsItsOwnAboutTheOwnCentroid)
{
  TMeshSurface m;
  BuildTetrahedron(m);
  m.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 7, -3, 11, true);
  m.InertiaTensor = MatrixZero3x3D();
  m.mass = 42;
  vectord3 own{}, world{};
  ASSERT_TRUE(m.MeshCentroid(own, false, false));
  ASSERT_TRUE(m.MeshCentroid(world, false, true));
  m.CalcInertiaTensor(own, false);
  const TMatrix3d ownTensor = m.InertiaTensor;
  EXPECT_GT(ownTensor[0], 0);
  m.CalcInertiaTensor(world, true);
  ExpectTensor(m.InertiaTensor, ownTensor, 1e-12);
  EXPECT_EQ(m.mass, 42);  // only the tensor is written
}

TEST(MeshInertia, BodyWithoutAreaHasNoMassAndNoNaN)
{
  TMeshSurface empty, line;
  BuildMesh(line, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
  for (TMeshSurface* m : {&empty, &line}) {
    m->CalcDynamicsVariables();
    EXPECT_EQ(m->mass, 0);
    EXPECT_EQ(m->invMass, 0);
    for (size_t i = 0; i < 9; ++i) {
      EXPECT_EQ(m->InertiaTensor[i], 0);
      EXPECT_EQ(m->invInertiaTensor[i], 0);
    }
    EXPECT_EQ(m->eigenValues, (vectord3{0, 0, 0}));
  }
}

}  // namespace
