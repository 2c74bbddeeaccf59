// A mesh record as the surface tracings project and slide landmarks on: points around a
// sphere mesh land on the analytic sphere within the mesh's chord error.

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/pointcloud/point_cloud.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/similarity.h"

namespace {

constexpr double kRadius = 5;
constexpr int kLongitudes = 48, kLatitudes = 24;
// The largest gap between the sphere and its inscribed facets: the sagitta over the
// longest facet diagonal, with room to spare.
const double kChordError = kRadius * (1 - std::cos(M_PI / kLatitudes * M_SQRT2));

vectord3 SpherePoint(int lon, int lat)
{
  const double theta = M_PI * lat / kLatitudes, phi = 2 * M_PI * (lon % kLongitudes) / kLongitudes;
  if (lat == 0) return {0, 0, kRadius};
  if (lat == kLatitudes) return {0, 0, -kRadius};
  return {kRadius * std::sin(theta) * std::cos(phi), kRadius * std::sin(theta) * std::sin(phi),
          kRadius * std::cos(theta)};
}

// A latitude-longitude sphere of radius 5 about the origin, wound outwards.
void BuildSphere(TMeshSurface& m)
{
  TVd3Array soup;
  for (int lat = 0; lat < kLatitudes; ++lat)
    for (int lon = 0; lon < kLongitudes; ++lon) {
      const vectord3 a = SpherePoint(lon, lat), b = SpherePoint(lon, lat + 1), c = SpherePoint(lon + 1, lat + 1),
                     d = SpherePoint(lon + 1, lat);
      if (lat > 0) soup.insert(soup.end(), {a, b, d});
      if (lat < kLatitudes - 1) soup.insert(soup.end(), {d, b, c});
    }
  ASSERT_TRUE(m.CreateFromTriSoup(soup));
  m.CalculateBoundingCoords();
}

double Norm(const vectord3& v)
{
  return std::hypot(v[0], v[1], v[2]);
}

double Dot(const vectord3& a, const vectord3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

TEST(MeshProjector, PointsProjectedOntoASphereMeshLieOnTheSphere)
{
  RecordingServices services;
  TMeshSurface sphere;
  BuildSphere(sphere);
  TMeshSurfaceProjector* projector = MeshProjectorOf(&sphere);
  ASSERT_NE(projector, nullptr);
  EXPECT_GT(projector->AverageTriangleSize(), 0.2f);

  std::mt19937 random(35);
  std::uniform_real_distribution<double> unit(-1, 1), radius(0.3 * kRadius, 2 * kRadius);
  const vectord3 anyDirection{std::numeric_limits<double>::quiet_NaN(), 0, 0};
  for (int i = 0; i < 200; ++i) {
    vectord3 dir{unit(random), unit(random), unit(random)};
    const double n = Norm(dir);
    if (n < 0.1) continue;
    const double r = radius(random);
    const vectord3 p{dir[0] * r / n, dir[1] * r / n, dir[2] * r / n};
    // relocation: the closest point of the mesh
    const vectord3 q = projector->ClosestToPt(p);
    EXPECT_LE(Norm(q), kRadius + 1e-5);  // vertices are Singles
    EXPECT_GE(Norm(q), kRadius - kChordError);
    EXPECT_GT(Dot(q, p) / (Norm(q) * Norm(p)), std::cos(M_PI / kLatitudes));
    // projection without a direction gives the same point
    vectord3 nn{};
    ASSERT_TRUE(projector->ClosestToPtNN(p, anyDirection, nn));
    EXPECT_LT(Norm(vectord3{nn[0] - q[0], nn[1] - q[1], nn[2] - q[2]}), 1e-6);
    // a direction against the outward normals passes over the near side: the closest
    // point facing it lies on the rim seen from p
    const vectord3 inward{-p[0], -p[1], -p[2]};
    ASSERT_TRUE(projector->ClosestToPtNN(p, inward, nn));
    EXPECT_LT(Dot(nn, p) / (Norm(nn) * Norm(p)), 0.2);
    EXPECT_GE(Norm(nn), kRadius - kChordError);
    // sliding: two unit directions of the tangent plane
    vectord3 v{}, w{};
    ASSERT_TRUE(projector->TangentAtPt(p, v, w));
    EXPECT_NEAR(Norm(v), 1, 1e-9);
    EXPECT_NEAR(Norm(w), 1, 1e-9);
    EXPECT_NEAR(Dot(v, w), 0, 1e-6);
    EXPECT_LT(std::fabs(Dot(v, q)) / Norm(q), 0.1);
    EXPECT_LT(std::fabs(Dot(w, q)) / Norm(q), 0.1);
  }
}

TEST(MeshProjector, MovedSphereProjectsInWorldCoordinates)
{
  RecordingServices services;
  TMeshSurface sphere;
  BuildSphere(sphere);
  sphere.theMatrix = SimilarityMatrix();
  TMeshSurfaceProjector* projector = MeshProjectorOf(&sphere);
  const vectord3 centre = MatrixTransformPoint3D(vectord3{0, 0, 0}, SimilarityMatrix());
  const double worldRadius = SimilarityScale * kRadius;
  for (const vectord3& offset : {vectord3{20, 0, 0}, vectord3{0, -3, 1}, vectord3{4, 4, 4}}) {
    const vectord3 p{centre[0] + offset[0], centre[1] + offset[1], centre[2] + offset[2]};
    const vectord3 q = projector->ClosestToPt(p);
    const double r = Norm(vectord3{q[0] - centre[0], q[1] - centre[1], q[2] - centre[2]});
    EXPECT_LE(r, worldRadius + 1e-5);
    EXPECT_GE(r, worldRadius - SimilarityScale * kChordError);
  }
  // an empty mesh leaves the point where it was and offers no projection
  TMeshSurface empty;
  vectord3 found{1, 2, 3};
  EXPECT_EQ(MeshProjectorOf(&empty)->ClosestToPt(vectord3{1, 2, 3}), (vectord3{1, 2, 3}));
  EXPECT_FALSE(MeshProjectorOf(&empty)->ClosestToPtNN(vectord3{0, 0, 0}, vectord3{0, 0, 1}, found));
  EXPECT_EQ(found, (vectord3{1, 2, 3}));
}

// Landmarks of the object kinds placed on a mesh record moved by (10, 0, 0): the square
// [0, 4]^2 in z = 0 as the triangles (0, 1, 2) and (0, 2, 3).
TEST(MeshProjector, ObjectLandmarksArePlacedOnTheMovedMesh)
{
  TMeshSurface square;
  BuildMesh(square, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{0, 1, 2}, {0, 2, 3}});
  square.theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  const auto from = TXRPoint::Build3D(0, 0, 0), along = TXRPoint::Build3D(1, 1, 0);
  auto landmark = [&](TDigPointKind kind) {
    auto p = std::make_unique<TDigPoint>();
    p->SetXYZ(-1, -1, -1);
    p->SetKind(kind);
    p->points[0] = from.get();
    p->points[1] = along.get();
    p->refObject = &square;
    return p;
  };
  auto at = [](TDigPoint& p) { return vectord3{p.GetX(), p.GetY(), p.GetZ()}; };

  auto extreme = landmark(dk_ObjExtreme);
  EXPECT_EQ(at(*extreme), (vectord3{14, 4, 0})) << "the corner farthest along (1, 1, 0)";
  EXPECT_TRUE(extreme->GetValid());
  auto centroid = landmark(dk_ObjAreaCentroid);
  EXPECT_EQ(at(*centroid), (vectord3{12, 2, 0}));
  {
    // With the active group held by the first triangle, only its area counts.
    ActiveSelectionScope active(1);
    square.groupingTris[0] = 1;
    centroid->MakeDirty();
    const vectord3 c = at(*centroid);
    EXPECT_NEAR(c[0], 10 + 8.0 / 3, 1e-12);
    EXPECT_NEAR(c[1], 4.0 / 3, 1e-12);
    auto random = landmark(dk_ObjRandom);
    for (int i = 0; i < 20; ++i) {
      random->MakeDirty();
      const vectord3 r = at(*random);
      EXPECT_GE(r[0] - 10, r[1] - 1e-9) << "inside the first triangle";
      EXPECT_LE(r[0], 14 + 1e-9);
      EXPECT_GE(r[1], -1e-9);
      EXPECT_EQ(r[2], 0);
    }
    square.groupingTris[0] = 0;
  }

  // Without a mesh, with an invalid direction point, or on a mesh without area the
  // landmark keeps its coordinates.
  TPointCloud cloud;
  TMeshSurface flat;
  BuildMesh(flat, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}, false);
  for (TDigPointKind kind : {dk_ObjExtreme, dk_ObjRandom, dk_ObjAreaCentroid}) {
    SCOPED_TRACE(kind);
    auto onCloud = landmark(kind);
    onCloud->refObject = &cloud;
    EXPECT_EQ(at(*onCloud), (vectord3{-1, -1, -1}));
    auto noArea = landmark(kind);
    noArea->refObject = &flat;
    if (kind != dk_ObjExtreme) {
      EXPECT_EQ(at(*noArea), (vectord3{-1, -1, -1}));
    }
  }
  TXRPoint invalid;
  auto blind = landmark(dk_ObjExtreme);
  blind->points[1] = &invalid;
  EXPECT_EQ(at(*blind), (vectord3{-1, -1, -1}));
}
