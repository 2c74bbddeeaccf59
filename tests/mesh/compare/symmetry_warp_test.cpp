// The symmetry plane of an OpenSCAD shape found through its aligned mirror image, the
// plane's refusals, and the thin-plate-spline warp of a mesh.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "math/linalg/thin_plate_spline.h"
#include "mesh/compare/compare_fixtures.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/local_refinement.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

TEST(SymmetryPlane, AMirrorImageAlignedOntoTheShapeGivesItsPlane)
{
  TMeshSurface shape;
  MeshDefaultUnits = 0;
  const TReturnStruct loaded =
      shape.LoadFromFile(std::string(MORVANE_TEST_DATA) + "/mesh/compare/wedge.stl", nullptr, true);
  MeshDefaultUnits = 1;
  ASSERT_NE(loaded.returnType, rtFatal) << loaded.title << " " << loaded.subtitle;
  // Finer triangles on the same flat faces give the alignment samples all over them.
  T1DIntegerArray tracked;
  shape.RefineMesh(0, 4, 0, refineSplit, tracked);
  shape.CalculateVertexNormalsFromFaces(true);
  const std::vector<double> truth = ReadCompareNumbers("wedge_plane.txt");
  const vectord3 normal{truth[0], truth[1], truth[2]}, point{truth[3], truth[4], truth[5]};

  // The user's mirror: about a plane through the centre, 6 degrees off the true one.
  vectord3 centre;
  ASSERT_TRUE(shape.MeshCentroid(centre, false, true));
  const TMatrix4d tilt = MatrixRotationAxis4x4D(6 * M_PI / 180, 0, 0, 1);
  const vectord3 n = VectorNormalize3D(MatrixTransformDirection3D(normal, tilt));
  TMatrix4d mirror = MatrixIdentity4x4D();
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 3; ++c) mirror[4 * r + c] -= 2 * n[r] * n[c];
  const double offset = 2 * VectorDot3D(centre, n);
  for (size_t c = 0; c < 3; ++c) mirror[12 + c] = offset * n[c];
  TMeshSurface image;
  image.CopyDataFrom(shape);
  image.theMatrix = mirror;
  RunAlignment(image, shape, {.ptCountS = 1 << 20, .matchingOpt = amMeshSurface}, 300);

  vectord4 plane;
  vectord3 origin;
  ASSERT_EQ(shape.SymmetryPlane(&image, plane, origin).returnType, rtOK);
  const double angle = std::acos(std::min(1.0, std::abs(plane[0] * normal[0] + plane[1] * normal[1] + plane[2] * normal[2])));
  EXPECT_LT(angle * 180 / M_PI, 0.1);
  EXPECT_NEAR(VectorDot3D(point, {plane[0], plane[1], plane[2]}) + plane[3], 0, 0.1) << "through the plane";
}

TEST(SymmetryPlane, RefusalsNameTheirReason)
{
  TMeshSurface a, b, three;
  BuildCube(a);
  BuildCube(b);
  BuildMesh(three, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  vectord4 plane{9, 9, 9, 9};
  vectord3 origin;
  struct Case {
    TMeshSurface* self;
    const TMeshSurface* other;
    const char* subtitle;
  };
  const Case cases[] = {{&a, nullptr, "Two meshes are required. Set another mesh as the Reference object."},
                        {&a, &a, "Two meshes are required. Set another mesh as the Reference object."},
                        {&a, &three, "The meshes do not have the same number of vertices. The meshes must be identical but mirrored."}};
  for (const Case& c : cases) {
    const TReturnStruct r = c.self->SymmetryPlane(c.other, plane, origin);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_EQ(r.title, "Cannot create symmetry plane");
    EXPECT_EQ(r.subtitle, c.subtitle);
  }
  TMeshSurface threeToo;
  threeToo.CopyDataFrom(three);
  EXPECT_EQ(three.SymmetryPlane(&threeToo, plane, origin).subtitle, "The mesh has fewer than 4 vertices.");
  EXPECT_EQ(plane, (vectord4{9, 9, 9, 9})) << "untouched on refusal";

  // A cube and its mirror image about x = 5: the plane x = 5.
  for (TMeshVertex& v : b.vertices) v.x = 10 - v.x;
  for (TMeshSurface* m : {&a, &b}) {
    m->CalculateBoundingCoords();
    m->ClipReset(0);
  }
  ASSERT_EQ(a.SymmetryPlane(&b, plane, origin).returnType, rtOK);
  EXPECT_NEAR(std::abs(plane[0]), 1, 1e-9);
  EXPECT_NEAR(origin[0], 5, 1e-6);
  EXPECT_NEAR(plane[0] * 5 + plane[3], 0, 1e-6);
}

// Only the first 100 vertex pairs count: pairs 0..99 mirror about x = 5, the twenty after
// them are pulled far apart along x, which would make x the direction of most spread. The
// origin is the mean of the two clip-box centres: narrowing one box along x moves it.
TEST(SymmetryPlane, FirstHundredPairsGiveTheNormalClipBoxesTheOrigin)
{
  std::vector<vector3> pa, pb;
  for (int32_t i = 0; i < 120; ++i) {
    const vector3 v{float(1 + i % 3), float(i % 10), float(i / 10)};
    pa.push_back(v);
    pb.push_back(i < 100 ? vector3{10 - v[0], v[1], v[2]} : vector3{v[0] + 200.0f * float(i - 99), v[1], v[2]});
  }
  TMeshSurface a, b;
  BuildMesh(a, pa, {{0, 1, 2}}, false);
  BuildMesh(b, pb, {{0, 1, 2}}, false);
  ASSERT_EQ(a.vertices.size(), 120u);
  ASSERT_EQ(b.vertices.size(), 120u);
  for (TMeshSurface* m : {&a, &b}) {
    m->CalculateBoundingCoords();
    m->ClipReset(0);
  }
  vectord4 plane;
  vectord3 origin;
  ASSERT_EQ(a.SymmetryPlane(&b, plane, origin).returnType, rtOK);
  EXPECT_NEAR(std::abs(plane[0]), 1, 1e-9);
  // Boxes x in [1, 3] and [7, 4003]: centres 2 and 2005.
  EXPECT_NEAR(origin[0], (2.0 + 2005.0) / 2, 1e-3);
  EXPECT_NEAR(plane[0] * origin[0] + plane[3], 0, 1e-6);
  a.clip[1][0] = 2;  // a's box now x in [1, 2]: its centre 1.5
  ASSERT_EQ(a.SymmetryPlane(&b, plane, origin).returnType, rtOK);
  EXPECT_NEAR(origin[0], (1.5 + 2005.0) / 2, 1e-3);
  EXPECT_NEAR(std::abs(plane[3]), (1.5 + 2005.0) / 2, 1e-3);
}

// A spline of datasets in the z = 0 plane has two columns: a mesh follows it in x and y
// and keeps its world height. The four landmarks map by the affine (x, y) -> (x + 0.5 y + 5,
// 2 y + 7), which a spline reproduces everywhere.
TEST(WarpTPS, APlanarSplineMovesXAndYAndKeepsTheHeight)
{
  TMeshSurface mesh;
  BuildCube(mesh);
  mesh.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 0, 0, 3, true);
  const auto image = [](double x, double y) { return std::array<double, 2>{x + 0.5 * y + 5, 2 * y + 7}; };
  T2DRealArray from, to, W, L;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
    from.push_back({x, y});
    to.push_back({image(x, y)[0], image(x, y)[1]});
  }
  ASSERT_EQ(TPSBuildMatrix(2, from, to, W, L), 0);
  mesh.WarpingEnabled = true;
  TMeshSurface before;
  before.CopyDataFrom(mesh);
  mesh.WarpTPS(from, W, 1);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const TMeshVertex& v = mesh.vertices[i];
    const TMeshVertex& o = before.vertices[i];
    EXPECT_NEAR(v.x, image(o.x, o.y)[0], 1e-5) << i;
    EXPECT_NEAR(v.y, image(o.x, o.y)[1], 1e-5) << i;
    EXPECT_EQ(v.z, o.z) << i;
  }
}

TEST(WarpTPS, TheSplineCarriesLandmarksExactlyAndNeverAccumulates)
{
  TMeshSurface mesh;
  BuildCube(mesh);
  mesh.theMatrix = MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.4, 0, 0, 1), 10, 0, 0, true);
  // Landmarks on four world corners of the cube, moved to new places.
  T2DRealArray from, to, W, L;
  for (size_t i : {0, 1, 3, 4, 6}) {
    const TMeshVertex& v = mesh.vertices[i];
    const vectord3 w = MatrixTransformPoint3D({v.x, v.y, v.z}, mesh.theMatrix);
    from.push_back({w[0], w[1], w[2]});
    to.push_back({w[0] + 0.1 * double(i), w[1] - 0.2, w[2] + 0.05 * double(i * i)});
  }
  ASSERT_EQ(TPSBuildMatrix(3, from, to, W, L), 0);
  TMeshSurface before;
  before.CopyDataFrom(mesh);
  mesh.WarpTPS(from, W, 1);
  EXPECT_TRUE(SameGeometry(mesh, before)) << "not warped without permission";

  mesh.WarpingEnabled = true;
  mesh.WarpTPS(from, W, 0.5);
  mesh.WarpTPS(from, W, 1);
  size_t k = 0;
  for (size_t i : {0, 1, 3, 4, 6}) {
    const TMeshVertex& v = mesh.vertices[i];
    const vectord3 w = MatrixTransformPoint3D({v.x, v.y, v.z}, mesh.theMatrix);
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(w[c], to[k][c], 1e-5) << "landmark " << i;
    ++k;
  }
  mesh.WarpTPS(from, W, 0);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    EXPECT_EQ(mesh.vertices[i].x, before.vertices[i].x);
    EXPECT_EQ(mesh.vertices[i].z, before.vertices[i].z);
  }
}

// No snapshot is taken without permission; after FreezeTransform the next warp starts
// from the warped shape of that moment, so amount 0 no longer restores the cube.
TEST(WarpTPS, FreezingTakesTheShapeOfThatMomentAsTheUnwarpedOne)
{
  TMeshSurface mesh;
  BuildCube(mesh);
  mesh.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 5, 0, 0, true);
  // Landmarks on five world corners, each moved by 0.25 along y: a pure shift.
  T2DRealArray from, to, W, L;
  for (size_t i : {0, 1, 3, 4, 6}) {
    const TMeshVertex& v = mesh.vertices[i];
    from.push_back({v.x + 5.0, double(v.y), double(v.z)});
    to.push_back({v.x + 5.0, v.y + 0.25, double(v.z)});
  }
  ASSERT_EQ(TPSBuildMatrix(3, from, to, W, L), 0);
  mesh.WarpTPS(from, W, 1);
  EXPECT_FALSE(mesh.WarpPrepared);
  EXPECT_TRUE(mesh.originalVertices.empty());

  mesh.WarpingEnabled = true;
  TMeshSurface cube;
  cube.CopyDataFrom(mesh);
  mesh.WarpTPS(from, W, 1);
  mesh.FreezeTransform();  // vertices now in world coordinates, shifted by (5, 0.25, 0)
  EXPECT_FALSE(mesh.WarpPrepared);
  mesh.WarpTPS(from, W, 0);
  EXPECT_TRUE(mesh.WarpPrepared);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const TMeshVertex& v = mesh.vertices[i];
    const TMeshVertex& o = cube.vertices[i];
    EXPECT_NEAR(v.x, o.x + 5, 1e-5) << i;
    EXPECT_NEAR(v.y, o.y + 0.25, 1e-5) << i;
    EXPECT_NEAR(v.z, o.z, 1e-5) << i;
  }
}

}  // namespace
