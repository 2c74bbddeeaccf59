// Vertex curvature against closed forms (OpenSCAD's sphere, a cylinder, a plane) and
// against VTK's vtkCurvatures on a torus (tests/tools/mesh_analysis_references.py).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/analysis/analysis_data.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

const vectord3 NoDirection{0, 0, 0};

// Mean and Gaussian curvature, rounded to Single as the attribute keeps them.
struct TCurvatures {
  std::vector<float> mean, gauss;
};

TCurvatures MeanAndGauss(TMeshSurface& m)
{
  TCurvatures c;
  EXPECT_TRUE(m.ComputeCurvatureAdjacentNormalCubic(0, NoDirection, nullptr, 0, 0));
  for (const TMeshVertex& v : m.vertices) c.mean.push_back(v.attr);
  EXPECT_TRUE(m.ComputeCurvatureAdjacentNormalCubic(1, NoDirection, nullptr, 0, 0));
  for (const TMeshVertex& v : m.vertices) c.gauss.push_back(v.attr);
  return c;
}

void Load(TMeshSurface& m, const std::string& name)
{
  // An STL file states no unit: a warning, read as millimetres.
  ASSERT_NE(m.LoadFromFile(kAnalysisData + name, nullptr, true).returnType, rtFatal);
}

// An open cylinder of radius 10 mm (100 units) about the z-axis, 64 columns and 20 rows of
// quads 2 mm high, with outward normals.
void BuildCylinder(TMeshSurface& m)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  constexpr int32_t columns = 64, rows = 20;
  for (int32_t i = 0; i <= rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      const double a = 2 * std::numbers::pi * j / columns;
      pts.push_back({float(100 * std::cos(a)), float(100 * std::sin(a)), float(20 * i)});
    }
  const auto at = [&](int32_t i, int32_t j) { return i * columns + j % columns; };
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      tris.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
      tris.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    }
  BuildMesh(m, pts, tris);
  for (size_t k = 0; k < pts.size(); ++k) {
    TMeshVertex& v = m.vertices[k];
    const double r = std::hypot(v.x, v.y);
    v.nx = float(v.x / r);
    v.ny = float(v.y / r);
    v.nz = 0;
  }
}

// A flat 9 x 9 grid in z = 0, normals up.
void BuildPlane(TMeshSurface& m)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int32_t i = 0; i < 9; ++i)
    for (int32_t j = 0; j < 9; ++j) pts.push_back({float(10 * j), float(10 * i), 0});
  for (int32_t i = 0; i < 8; ++i)
    for (int32_t j = 0; j < 8; ++j) {
      const int32_t a = 9 * i + j;
      tris.push_back({a, a + 1, a + 10});
      tris.push_back({a, a + 10, a + 9});
    }
  BuildMesh(m, pts, tris);
  for (TMeshVertex& v : m.vertices) v.nx = 0, v.ny = 0, v.nz = 1;
}

TEST(VertexCurvature, SphereOfRadiusTwentyMillimetres)
{
  TMeshSurface sphere;
  Load(sphere, "sphere.stl");
  // The file is in millimetres: radius 200 units, curvature 1/20 per mm. The fit over the
  // 2-ring (about two edges, rho = 2 (2 pi 20 / 64) = 3.9 mm) misses by the order of
  // (rho / R)^2 = 4 per cent (allowed: 6); the Gaussian curvature, a product, by twice that.
  constexpr double tessellation = 0.06;
  const TCurvatures c = MeanAndGauss(sphere);
  for (size_t i = 0; i < sphere.vertices.size(); ++i) {
    ASSERT_NEAR(c.mean[i], 1.0 / 20, tessellation / 20) << i;
    ASSERT_NEAR(c.gauss[i], 1.0 / 400, 2 * tessellation / 400) << i;
  }
  // Minimum, maximum and curvedness agree (one principal curvature alone strays further
  // near the poles, where the triangles are long and thin); the shape index of a cap is
  // near 1.
  for (const auto& [mode, expected, tolerance] :
       {std::tuple{2, 1.0 / 20, 2 * tessellation / 20}, std::tuple{3, 1.0 / 20, 2 * tessellation / 20},
        std::tuple{6, 1.0 / 20, tessellation / 20}, std::tuple{4, 1.0, 0.05}}) {
    ASSERT_TRUE(sphere.ComputeCurvatureAdjacentNormalCubic(mode, NoDirection, nullptr, 0, 0));
    for (const TMeshVertex& v : sphere.vertices) ASSERT_NEAR(v.attr, expected, tolerance) << mode;
  }
  // The lighter quadratic fit: tanh(4 H) with H = 1/R. It fits heights above the tangent
  // plane alone, so a tilted normal biases it: the sphere's own normals here.
  for (TMeshVertex& v : sphere.vertices) {
    const double r = std::hypot(v.x, v.y, v.z);
    v.nx = float(v.x / r), v.ny = float(v.y / r), v.nz = float(v.z / r);
  }
  vectord3 p1{}, p2{};
  for (int32_t i = 0; i < int32_t(sphere.vertices.size()); i += 97) {
    EXPECT_NEAR(sphere.ComputeCurvatureAtVertex(i, 0, p1, p2), std::tanh(4.0 / 20), 4 * tessellation / 20)
        << i;
    EXPECT_NEAR(VectorLength3D(p1), 1, 1e-9);
    EXPECT_NEAR(p1[0] * p2[0] + p1[1] * p2[1] + p1[2] * p2[2], 0, 1e-9);
  }
}

TEST(VertexCurvature, SphereInternalDepthIsItsDiameter)
{
  TMeshSurface sphere;
  Load(sphere, "sphere.stl");
  ASSERT_TRUE(sphere.ComputeCurvatureAdjacentNormalCubic(-1, NoDirection, nullptr, 0, 0));
  for (size_t i = 0; i < sphere.vertices.size(); i += 31)
    ASSERT_NEAR(sphere.vertices[i].attr, 400, 4) << i;
}

// The walk's coarse sphere: OpenSCAD's radius 10 mm at 12 fragments (72 vertices in six
// rings of twelve, flat twelve-sided caps). Its vertices all lie at 100 units from the
// centre, and each ring vertex's antipode is a vertex too.
void LoadCoarseSphere(TMeshSurface& m)
{
  ASSERT_NE(m.LoadFromFile(std::string(MORVANE_TEST_DATA) + "/app/objects/openscad_sphere.stl", nullptr, true)
                .returnType,
            rtFatal);
  ASSERT_EQ(m.vertices.size(), 72u);
}

// 2 pi less the corner angles at each vertex: positive at every vertex of a convex
// polyhedron, 4 pi in all (Descartes).
std::vector<double> AngleDefects(const TMeshSurface& m)
{
  std::vector<double> defect(m.vertices.size(), 2 * std::numbers::pi);
  for (size_t h = 0; h < m.edges.size(); ++h) {
    const size_t f = h - h % 3;
    const auto at = [&](size_t k) {
      const TMeshVertex& v = m.vertices[size_t(m.edges[f + k % 3].v)];
      return vectord3{v.x, v.y, v.z};
    };
    const size_t k = h % 3;
    const vectord3 a = VectorSub3D(at(k + 1), at(k)), b = VectorSub3D(at(k + 2), at(k));
    defect[size_t(m.edges[h].v)] -=
        std::acos(VectorDot3D(a, b) / (VectorLength3D(a) * VectorLength3D(b)));
  }
  return defect;
}

// The walk's coarse sphere is a convex polyhedron: every angle defect is positive (and
// they add up to 4 pi), so every Gaussian curvature must be too, and the principal
// curvatures of a cap positive. Its flat caps and coarse rings put single vertices far from
// the closed form 1/R^2 = 0.01 per mm (R = 10 mm), the whole within a factor of two of it.
// The internal depth runs through the centre to the other side: 200 units for a vertex
// whose normal points at the centre, a little less where it tilts.
TEST(VertexCurvature, CoarseConvexSphere)
{
  TMeshSurface sphere;
  LoadCoarseSphere(sphere);
  const std::vector<double> defect = AngleDefects(sphere);
  double total = 0;
  for (double d : defect) {
    ASSERT_GT(d, 0);
    total += d;
  }
  ASSERT_NEAR(total, 4 * std::numbers::pi, 1e-9);
  struct Case {
    int32_t mode;
    double lo, hi, average, tolerance;
  };
  for (const Case& c : {Case{1, 0, 0.03, 0.01, 0.005}, Case{0, 0, 0.2, 0.1, 0.02}, Case{2, 0, 0.2, 0.1, 0.02},
                        Case{3, 0, 0.2, 0.1, 0.04}, Case{4, 0.5, 1, 0.9, 0.1}, Case{-1, 194, 200.001, 200, 2}}) {
    ASSERT_TRUE(sphere.ComputeCurvatureAdjacentNormalCubic(c.mode, NoDirection, nullptr, 0, 0));
    double sum = 0;
    for (const TMeshVertex& v : sphere.vertices) {
      ASSERT_GT(v.attr, c.lo) << c.mode;
      ASSERT_LE(v.attr, c.hi) << c.mode;
      sum += v.attr;
    }
    EXPECT_NEAR(sum / double(sphere.vertices.size()), c.average, c.tolerance) << c.mode;
  }
}

TEST(VertexCurvature, TorusMatchesVtkCurvaturesAndTheClosedForm)
{
  TMeshSurface torus;
  Load(torus, "torus.off");
  const TCurvatures c = MeanAndGauss(torus);
  std::ifstream in(kAnalysisData + "torus_curvature.txt");
  std::string line;
  std::getline(in, line);
  size_t rows = 0;
  double meanToVtk = 0, gaussToVtk = 0, meanToExact = 0, gaussToExact = 0;
  for (int32_t i; in >> i;) {
    double vtkMean, vtkGauss, mean, gauss;
    in >> vtkMean >> vtkGauss >> mean >> gauss;
    meanToVtk = std::max(meanToVtk, std::abs(c.mean[size_t(i)] - vtkMean));
    gaussToVtk = std::max(gaussToVtk, std::abs(c.gauss[size_t(i)] - vtkGauss));
    meanToExact = std::max(meanToExact, std::abs(c.mean[size_t(i)] - mean));
    gaussToExact = std::max(gaussToExact, std::abs(c.gauss[size_t(i)] - gauss));
    ++rows;
  }
  EXPECT_EQ(rows, torus.vertices.size());
  // The mean curvature spans 0.025 (inner equator) to 0.0625 (outer), the Gaussian -0.005
  // to 0.0025 per mm; the 2-ring reaches about 4 mm on a tube of radius 10, so the
  // fit's tessellation error is of the order (4 / 10)^2 / 2 = 8 per cent of the largest
  // value; VTK's own values lie within 3e-4 of the closed forms.
  EXPECT_LT(meanToExact, 0.08 * 0.0625);
  EXPECT_LT(gaussToExact, 0.08 * 0.005);
  EXPECT_LT(meanToVtk, 0.08 * 0.0625 + 3e-4);
  EXPECT_LT(gaussToVtk, 0.08 * 0.005 + 3e-4);
  std::printf("torus: worst |ours - VTK| mean %.3g Gaussian %.3g; |ours - exact| %.3g %.3g\n", meanToVtk,
              gaussToVtk, meanToExact, gaussToExact);
}

// Curvature is a property of the shape: a torus placed by its matrix has, at every vertex
// and in every mode, the values of the same torus with the placement written into its
// vertices and normals; the principal directions turn with it.
TEST(VertexCurvature, AMeshPlacedByItsMatrixCurvesAsTheMovedMesh)
{
  TMeshSurface placed, moved;
  Load(placed, "torus.off");
  Load(moved, "torus.off");
  const TMatrix4d place = MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.7, 0.3, -0.5, 0.8), 40, -25, 60, true);
  placed.theMatrix = place;
  for (TMeshVertex& v : moved.vertices) {
    const vectord3 p = MatrixTransformPoint3D({v.x, v.y, v.z}, place);
    const vectord3 n = MatrixTransformDirection3D({v.nx, v.ny, v.nz}, place);
    v.x = float(p[0]), v.y = float(p[1]), v.z = float(p[2]);
    v.nx = float(n[0]), v.ny = float(n[1]), v.nz = float(n[2]);
  }
  for (int32_t mode = 0; mode <= 6; ++mode) {
    ASSERT_TRUE(placed.ComputeCurvatureAdjacentNormalCubic(mode, NoDirection, nullptr, 0, 0));
    ASSERT_TRUE(moved.ComputeCurvatureAdjacentNormalCubic(mode, NoDirection, nullptr, 0, 0));
    // Single-precision positions of a 100-unit torus: a few parts in a million of the
    // largest value of each mode (0.0625 per mm, 1 for the shape index).
    for (size_t i = 0; i < placed.vertices.size(); ++i)
      ASSERT_NEAR(placed.vertices[i].attr, moved.vertices[i].attr, 2e-5) << mode << " " << i;
  }
  double kmin = 0, kmax = 0, emin = 0, emax = 0, kmin2 = 0, kmax2 = 0;
  vectord3 dirMax{}, dirMin{}, dirMax2{}, dirMin2{};
  ASSERT_TRUE(placed.ComputeCurvatureDataAtVertex(17, kmin, kmax, emin, emax, dirMax, dirMin));
  ASSERT_TRUE(moved.ComputeCurvatureDataAtVertex(17, kmin2, kmax2, emin, emax, dirMax2, dirMin2));
  EXPECT_NEAR(kmax, kmax2, 1e-5);
  EXPECT_NEAR(std::abs(VectorDot3D(dirMax, dirMax2)), 1, 1e-6);
}

// A sphere of radius 20 mm (200 units) in `segments` meridians and `rings` bands of
// quads split in two, its radius varied a little from vertex to vertex: the poles have
// `segments` neighbours, the other vertices six.
void BuildBumpySphere(TMeshSurface& m, int32_t segments, int32_t rings)
{
  std::vector<vector3> pts{{0, 0, 200}};
  for (int32_t r = 1; r < rings; ++r)
    for (int32_t s = 0; s < segments; ++s) {
      const double theta = std::numbers::pi * r / rings, phi = 2 * std::numbers::pi * s / segments;
      const double radius = 200 + 3 * std::sin(7.0 * r + 3.0 * s);
      pts.push_back({float(radius * std::sin(theta) * std::cos(phi)), float(radius * std::sin(theta) * std::sin(phi)),
                     float(radius * std::cos(theta))});
    }
  pts.push_back({0, 0, -200});
  const int32_t south = int32_t(pts.size()) - 1;
  const auto at = [&](int32_t r, int32_t s) { return 1 + (r - 1) * segments + s % segments; };
  std::vector<Tri> tris;
  for (int32_t s = 0; s < segments; ++s) {
    tris.push_back({0, at(1, s), at(1, s + 1)});
    tris.push_back({south, at(rings - 1, s + 1), at(rings - 1, s)});
    for (int32_t r = 1; r + 1 < rings; ++r) {
      tris.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
      tris.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
    }
  }
  BuildMesh(m, pts, tris);
  m.CalculateVertexNormalsFromFaces(true);
}

// The whole-mesh pass keeps every vertex's ring for the fits, and a ring longer than it
// keeps is walked again: at every vertex, with neighbours fewer and more than it keeps,
// unplaced and placed by a matrix, its mean and Gaussian curvature are exactly those of
// the fit at that vertex alone, which walks every ring. The poles curve as the sphere.
TEST(VertexCurvature, TheWholeMeshPassEqualsTheFitAtEachVertexWhateverItsNeighbours)
{
  for (const int32_t segments : {5, 9, 24}) {
    TMeshSurface sphere;
    BuildBumpySphere(sphere, segments, 12);
    for (const bool placed : {false, true}) {
      if (placed)
        sphere.theMatrix = MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.7, 0.3, -0.5, 0.8), 40, -25, 60, true);
      const TCurvatures c = MeanAndGauss(sphere);
      for (size_t i = 0; i < sphere.vertices.size(); ++i) {
        double kmin = 0, kmax = 0, emin = 0, emax = 0;
        vectord3 dirMax{}, dirMin{};
        ASSERT_TRUE(sphere.ComputeCurvatureDataAtVertex(int32_t(i), kmin, kmax, emin, emax, dirMax, dirMin));
        ASSERT_EQ(c.mean[i], float((kmax + kmin) / 2)) << segments << " " << placed << " " << i;
        ASSERT_EQ(c.gauss[i], float(kmax * kmin)) << segments << " " << placed << " " << i;
      }
      // At the poles the bumps are a few per cent of the radius: 1/R and 1/R^2 within 15 %.
      for (const size_t pole : {size_t{0}, sphere.vertices.size() - 1}) {
        EXPECT_NEAR(c.mean[pole], 1 / 20.0, 0.15 / 20) << segments << " " << pole;
        EXPECT_NEAR(c.gauss[pole], 1 / 400.0, 0.15 / 400) << segments << " " << pole;
      }
    }
  }
}

TEST(VertexCurvature, CylinderDirectionsAndWeight)
{
  TMeshSurface cylinder;
  BuildCylinder(cylinder);
  const int32_t inner = 10 * 64 + 5;  // a vertex halfway up
  double kmin = 0, kmax = 0, emin = 0, emax = 0;
  vectord3 dirMax{}, dirMin{};
  ASSERT_TRUE(cylinder.ComputeCurvatureDataAtVertex(inner, kmin, kmax, emin, emax, dirMax, dirMin));
  EXPECT_NEAR(kmax, 0.1, 0.002);
  EXPECT_NEAR(kmin, 0, 0.002);
  EXPECT_NEAR(std::abs(dirMin[2]), 1, 1e-3);  // along the axis
  EXPECT_NEAR(dirMax[2], 0, 1e-3);
  // Weighted by the axis, the mean vanishes; weighted across it, it stays 1/(2r).
  ASSERT_TRUE(cylinder.ComputeCurvatureAdjacentNormalCubic(0, {0, 0, 1}, nullptr, 0, 0));
  EXPECT_NEAR(cylinder.vertices[inner].attr, 0, 1e-4);
  const TMeshVertex& v = cylinder.vertices[inner];
  const vectord3 across{-v.y / 100.0, v.x / 100.0, 0};
  ASSERT_TRUE(cylinder.ComputeCurvatureAdjacentNormalCubic(0, across, nullptr, 0, 0));
  EXPECT_NEAR(cylinder.vertices[inner].attr, 0.05, 0.001);
}

TEST(VertexCurvature, PlaneModesAndTransforms)
{
  TMeshSurface plane;
  BuildPlane(plane);
  const int32_t centre = 40;
  // mode, transform, parameter, value at the centre: curvature 0 everywhere, the shape
  // index of equal curvatures 1, unknown modes NaN (also through a transform).
  struct Case {
    int32_t mode, transform;
    double parameter, value;
  };
  for (const Case& k : {Case{0, 0, 0, 0}, Case{1, 0, 0, 0}, Case{4, 0, 0, 1}, Case{4, 1, 2, std::tanh(2.0)},
                        Case{5, 0, 0, 0}, Case{7, 0, 0, NAN}, Case{7, 3, 1, NAN}}) {
    ASSERT_TRUE(plane.ComputeCurvatureAdjacentNormalCubic(k.mode, NoDirection, nullptr, k.transform,
                                                          k.parameter));
    if (std::isnan(k.value))
      EXPECT_TRUE(std::isnan(plane.vertices[centre].attr)) << k.mode;
    else
      EXPECT_NEAR(plane.vertices[centre].attr, k.value, 1e-6) << k.mode << " " << k.transform;
  }
  vectord3 p1{9, 9, 9}, p2{};
  EXPECT_EQ(plane.ComputeCurvatureAtVertex(centre, 4, p1, p2), 0.0);
  EXPECT_EQ(plane.ComputeCurvatureAtVertex(centre, 0, p1, p2), 0.0);
  EXPECT_NEAR(p1[2], 0, 1e-12);
  EXPECT_EQ(plane.ComputeCurvatureAtVertex(centre, 9, p1, p2), 0.0);
}

TEST(VertexCurvature, SelectionLimitsTheVerticesWritten)
{
  TMeshSurface sphere;
  Load(sphere, "sphere.stl");
  for (size_t i = 0; i < sphere.vertices.size(); ++i) {
    sphere.vertices[i].attr = -7;
    if (i % 3 == 0) sphere.vertices[i].bitFlag |= 1;
  }
  ASSERT_TRUE(sphere.ComputeCurvatureAdjacentNormalCubic(0, NoDirection, nullptr, 2, 0));
  for (size_t i = 0; i < sphere.vertices.size(); ++i)
    ASSERT_EQ(sphere.vertices[i].attr == -7.0f, i % 3 != 0) << i;
}

// A neighbour whose normal turns away from the centre's (its slope would be a hundred)
// adds nothing to the cubic fit: the flat grid stays flat.
TEST(VertexCurvature, ANeighbourFacingAwayAddsNoEquations)
{
  TMeshSurface plane;
  BuildPlane(plane);
  TMeshVertex& away = plane.vertices[41];  // beside the centre vertex 40
  away.nx = 1, away.ny = 0, away.nz = -0.01f;
  double kmin = 5, kmax = 5, emin = 5, emax = 5;
  vectord3 a{}, b{};
  ASSERT_TRUE(plane.ComputeCurvatureDataAtVertex(40, kmin, kmax, emin, emax, a, b));
  EXPECT_NEAR(kmax, 0, 1e-9);
  EXPECT_NEAR(kmin, 0, 1e-9);
}

TEST(VertexCurvature, FewNeighboursGiveNoEstimate)
{
  TMeshSurface single;
  // One triangle (a singular fit) and a vertex that no triangle uses (no 2-ring).
  BuildMesh(single, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}});
  single.SetVerticesLength(4);
  single.vertices[3].e = -1;
  for (TMeshVertex& v : single.vertices) v.nz = 1;
  ASSERT_TRUE(single.ComputeCurvatureAdjacentNormalCubic(0, NoDirection, nullptr, 0, 0));
  for (const TMeshVertex& v : single.vertices) EXPECT_TRUE(std::isnan(v.attr));
  double kmin = 5, kmax = 5, emin = 5, emax = 5;
  vectord3 a{}, b{};
  EXPECT_FALSE(single.ComputeCurvatureDataAtVertex(3, kmin, kmax, emin, emax, a, b));
  EXPECT_EQ(kmin, 5);
}

TEST(VertexCurvature, StoppedRunChangesNothing)
{
  TMeshSurface torus;
  Load(torus, "torus.off");
  for (TMeshVertex& v : torus.vertices) v.attr = 3;
  LongProcessStop = true;
  const bool finished = torus.ComputeCurvatureAdjacentNormalCubic(0, NoDirection, nullptr, 0, 0);
  LongProcessStop = false;
  EXPECT_FALSE(finished);
  for (const TMeshVertex& v : torus.vertices) ASSERT_EQ(v.attr, 3.0f);
}

}  // namespace
