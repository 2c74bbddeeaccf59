// Clouds written by python3-open3d (binary and text PLY, XYZ) load to the arrays open3d
// was given, and our OBJ file, written again here byte for byte, is what Open3D and VTK
// read (tests/data/mesh/pointcloud, made by tests/tools/point_cloud_fixtures.py).

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "mesh/io/mesh_io_support.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

std::string PointCloudFilePath(const std::string& name)
{
  return MORVANE_TEST_DATA "/mesh/pointcloud/" + name;
}

// Rows "x y z nx ny nz r g b" (millimetres) as points in model units.
TPtCloudVertexArray Rows(const std::string& name)
{
  TPtCloudVertexArray rows;
  std::istringstream in(FileBytes(PointCloudFilePath(name)));
  double x, y, z, nx, ny, nz;
  int r, g, b;
  while (in >> x >> y >> z >> nx >> ny >> nz >> r >> g >> b)
    rows.push_back({float(nx), float(ny), float(nz), uint8_t(r), uint8_t(g), uint8_t(b), 0, true,
                    float(10 * x), float(10 * y), float(10 * z)});
  return rows;
}

void ExpectSameArrays(const TPtCloudVertexArray& got, const TPtCloudVertexArray& want,
                      const std::string& what, bool normalsAndColours = true)
{
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    const TPtCloudVertex& a = got[i];
    const TPtCloudVertex& b = want[i];
    for (auto [p, q] : {std::pair{a.x, b.x}, {a.y, b.y}, {a.z, b.z}})
      EXPECT_NEAR(p, q, 1e-6 * std::max(1.0f, std::fabs(q))) << what << " point " << i;
    if (!normalsAndColours) continue;
    for (auto [p, q] : {std::pair{a.nx, b.nx}, {a.ny, b.ny}, {a.nz, b.nz}})
      EXPECT_NEAR(p, q, 1e-6) << what << " point " << i;
    EXPECT_EQ(a.r, b.r) << what << " point " << i;
    EXPECT_EQ(a.g, b.g) << what << " point " << i;
    EXPECT_EQ(a.b, b.b) << what << " point " << i;
  }
}

TEST(PointCloudReferences, Open3dFilesLoadToTheArraysOpen3dWasGiven)
{
  const TPtCloudVertexArray cloud = Rows("cloud.txt");
  ASSERT_EQ(cloud.size(), 6u);
  for (const char* name : {"open3d_binary.ply", "open3d_ascii.ply", "open3d_xyz.asc"}) {
    TPointCloud c;
    ASSERT_EQ(c.LoadFromFile(PointCloudFilePath(name), nullptr), 0) << name;
    ExpectSameArrays(c.vertices, cloud, name, std::string(name).find(".ply") != std::string::npos);
  }
}

TEST(PointCloudReferences, OurObjFileIsWhatOpen3dAndVtkRead)
{
  TPointCloud c;
  c.vertices = Rows("cloud.txt");
  const char* fixtures = std::getenv("MORVANE_POINT_CLOUD_FIXTURES");
  ScratchFolder dir;
  const std::string ours =
      fixtures ? std::string(fixtures) + "/ours_points.obj" : dir.Path("ours_points.obj");
  ASSERT_EQ(c.SaveToOBJFile(ours, true, true), 0);
  if (fixtures) return;
  EXPECT_EQ(FileBytes(ours), FileBytes(PointCloudFilePath("ours_points.obj")));
  ExpectSameArrays(Rows("ours_read.txt"), c.vertices, "ours_read.txt");
}

}  // namespace
