// Clouds built by surface nets from voxels, from a mesh's vertices, from points, and by
// appending other objects through their matrices.

#include <cmath>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "framework/program/services.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/pointcloud/point_cloud.h"
#include "support/memory_cap.h"

namespace {

// Offsets of an nx x ny x nz volume stored x fastest.
TAddrLUT Lut(uint32_t nx, uint32_t ny, uint32_t nz)
{
  TAddrLUT lut(3);
  for (uint32_t i = 0; i < nx; ++i) lut[0].push_back(i);
  for (uint32_t j = 0; j < ny; ++j) lut[1].push_back(j * nx);
  for (uint32_t k = 0; k < nz; ++k) lut[2].push_back(k * nx * ny);
  return lut;
}

TEST(PointCloudBuild, SurfaceNetsPlaceOnePointPerBoundaryCell)
{
  // One corner (1, 1, 1) of 1000, the others 0, threshold 500.
  T3D16bitArray one(8, 0);
  one[7] = 1000;
  TPointCloud c;
  ASSERT_EQ(c.ConstructMesh_SurfaceNets(500, one, Lut(2, 2, 2), nullptr), 0);
  ASSERT_EQ(c.vertices.size(), 1u);
  const TPtCloudVertex& v = c.vertices[0];
  EXPECT_EQ(c.threshold, 500);
  EXPECT_EQ(v.nx, -1000);  // away from the bright corner, not normalised
  EXPECT_EQ(v.ny, -1000);
  EXPECT_EQ(v.nz, -1000);
  // On the diagonal from the centre towards the corner. The interpolated value there is
  // 1000 t^3, which crosses 500 at t = 0.794, beyond the reach of the six steps
  // (0.5 + 0.25 / sqrt(3) * 63 / 32 = 0.784): every probe lies below, so every step goes on.
  EXPECT_FLOAT_EQ(v.x, v.y);
  EXPECT_FLOAT_EQ(v.y, v.z);
  EXPECT_NEAR(v.x, 0.5 + 0.25 / std::sqrt(3.0) * 63 / 32, 1e-6);
  EXPECT_TRUE(v.visible);
  EXPECT_TRUE(c.Dirty);
  EXPECT_TRUE(c.DirtyLink);
  EXPECT_FLOAT_EQ(static_cast<float>(c.boundingCoords[0][0]), v.x);

  const struct {
    const char* what;
    T3D16bitArray voxels;
    uint32_t nx, ny, nz;
  } none[] = {
      {"all inside", T3D16bitArray(8, 600), 2, 2, 2},
      {"all outside", T3D16bitArray(8, 10), 2, 2, 2},
      {"faces that cancel", {1000, 0, 0, 1000, 0, 1000, 1000, 0}, 2, 2, 2},
      {"one voxel along z", T3D16bitArray(4, 1000), 2, 2, 1},
  };
  for (const auto& k : none) {
    TPointCloud empty;
    T3D16bitArray voxels = k.voxels;
    if (k.nz == 1) voxels[0] = 0;
    EXPECT_EQ(empty.ConstructMesh_SurfaceNets(500, voxels, Lut(k.nx, k.ny, k.nz), nullptr), 0)
        << k.what;
    EXPECT_TRUE(empty.vertices.empty()) << k.what;
  }
}

// The wait cursor shows while the cells are visited and goes when they are done.
class CursorServices : public TMainServices {
public:
  CursorServices() { InstallMainServices(this); }
  ~CursorServices() override { InstallMainServices(nullptr); }
  void SetWaitCursor(bool shown) override { shown_.push_back(shown); }
  std::vector<bool> shown_;
};

TEST(PointCloudBuild, SurfaceNetsShowTheWaitCursorWhileTheyRun)
{
  CursorServices services;
  TPointCloud c;
  c.ConstructMesh_SurfaceNets(500, T3D16bitArray(8, 0), Lut(2, 2, 2), nullptr);
  EXPECT_EQ(services.shown_, (std::vector<bool>{true, false}));
  services.shown_.clear();
  EXPECT_THROW(c.ConstructMesh_SurfaceNets(500, T3D16bitArray(2, 0), Lut(2, 2, 2), nullptr),
               std::out_of_range);
  EXPECT_EQ(services.shown_, (std::vector<bool>{true, false})) << "a failure left the wait cursor";
}

TEST(PointCloudBuild, SurfaceNetsOfABallLieOnItsSphere)
{
  const uint32_t n = 24;
  const double r = 8, m = 11.5;
  T3D16bitArray voxels(n * n * n);
  for (uint32_t k = 0; k < n; ++k)
    for (uint32_t j = 0; j < n; ++j)
      for (uint32_t i = 0; i < n; ++i) {
        const double d = std::sqrt((i - m) * (i - m) + (j - m) * (j - m) + (k - m) * (k - m));
        voxels[i + n * (j + n * k)] =
            static_cast<uint16_t>(std::clamp(1000 * (r - d + 0.5), 0.0, 1000.0));
      }
  TPointCloud c;
  ASSERT_EQ(c.ConstructMesh_SurfaceNets(500, voxels, Lut(n, n, n), nullptr), 0);
  ASSERT_GT(c.vertices.size(), 500u);
  // The six steps reach at most 0.49 voxel from a cell's centre along its gradient, so a
  // cell the sphere only clips at a corner keeps its point short of the surface; on
  // average the points lie on it.
  double meanError = 0;
  for (const TPtCloudVertex& v : c.vertices) {
    const double p[3] = {v.x - m, v.y - m, v.z - m};
    const double d = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    EXPECT_NEAR(d, r, 0.4);
    meanError += std::fabs(d - r) / static_cast<double>(c.vertices.size());
    const double dot = (p[0] * v.nx + p[1] * v.ny + p[2] * v.nz) /
                       (d * std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz));
    EXPECT_GT(dot, 0.9);  // outward
  }
  EXPECT_LT(meanError, 0.1) << c.vertices.size() << " points";
}

TEST(PointCloudBuild, FromMeshArrayAndAppendedObjects)
{
  TMeshVertexArray mesh(2);
  for (size_t i = 0; i < 2; ++i) {
    mesh[i] = TMeshVertex{};
    mesh[i].x = 10.0f * i;
    mesh[i].y = 1;
    mesh[i].nz = 1;
    mesh[i].r = 200;
    mesh[i].attr = 5;
  }
  TPointCloud c;
  c.theMatrix = MatrixIdentity4x4D();
  ASSERT_EQ(c.CreateFromMesh(mesh), 0);
  ASSERT_EQ(c.vertices.size(), 2u);
  EXPECT_EQ(c.vertices[1].r, 200);  // colours copied, attributes not
  EXPECT_EQ(c.vertices[1].attr, 0);
  EXPECT_EQ(c.vertices[1].nz, 1);
  EXPECT_NEAR(c.CG[0], 5, 1e-12);

  // The mesh's matrix equals the cloud's: local coordinates kept, colours not copied.
  TMatrix4d m = MatrixIdentity4x4D();
  m[12] = 100;
  c.theMatrix = m;
  ASSERT_EQ(c.GetPointsFromMeshVertices(mesh, m), 0);
  ASSERT_EQ(c.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(c.vertices[3].x, 10);
  EXPECT_EQ(c.vertices[3].r, 0);
  EXPECT_EQ(c.clip, c.boundingCoords);

  // A cloud placed 50 further: its points come 50 further in this cloud's coordinates.
  TPointCloud other;
  other.vertices = {c.vertices[0]};
  TMatrix4d m2 = m;
  m2[12] = 150;
  ASSERT_EQ(c.GetPointsFromCloudVertices(other.vertices, m2), 0);
  EXPECT_FLOAT_EQ(c.vertices[4].x, 50);
  ASSERT_EQ(c.GetPointsFromCloudVertices(c.vertices, m), 0);  // the cloud onto itself
  EXPECT_EQ(c.vertices.size(), 10u);

  TPointCloud p;
  ASSERT_EQ(p.GetPointsFromArray({{1.1, 2.2, 3.3}, {0, 0, 0}}, MatrixIdentity4x4D()), 0);
  EXPECT_EQ(p.vertices[0].x, 1.1f);
  EXPECT_EQ(p.vertices[0].z, 3.3f);
  EXPECT_TRUE(p.vertices[0].visible);
  EXPECT_EQ(p.vertices[0].nx, 0);
}

// A construction that runs out of memory answers -1 and says why, naming the cloud; the
// next one that works clears the reason.
TEST(PointCloudBuild, MemoryRunningOutIsKeptAsTheReason)
{
  const TVd3Array points(4000000, vectord3{1, 2, 3});
  const std::string told = TextUnderMemoryCap(rlim_t(64) << 20, [&] {
    TPointCloud c;
    c.name = "Big";
    const int32_t result = c.GetPointsFromArray(points, MatrixIdentity4x4D());
    return std::to_string(result) + " " + c.lastBuildStatus.Message();
  });
  EXPECT_EQ(told, "-1 Not enough memory for the points of \"Big\" (0 made).");

  TPointCloud c;
  c.lastBuildStatus = TStatus::Failure("before");
  ASSERT_EQ(c.GetPointsFromArray({{1, 2, 3}}, MatrixIdentity4x4D()), 0);
  EXPECT_TRUE(c.lastBuildStatus.Ok());
}

}  // namespace
