// The inputs the reader fuzzers (scripts/fuzz.sh) found failing, kept in
// tests/data/mesh/fuzz/crashers and named after what they broke: each opens, with the
// topology repair after loading on, into a whole mesh whose every index lies inside its
// arrays, or fails with an empty mesh; read as a point cloud, it fails empty or keeps at
// most one point per byte of the file.

#include <filesystem>

#include <gtest/gtest.h>

#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

std::vector<std::filesystem::path> Crashers()
{
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(MORVANE_TEST_DATA) + "/mesh/fuzz/crashers"))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzCrashers, MeshesLoadWholeOrNotAtAll)
{
  const bool autoCorrect = AutoCorrectMeshTopology;
  AutoCorrectMeshTopology = true;
  for (const std::filesystem::path& file : Crashers()) {
    SCOPED_TRACE(file.filename().string());
    TMeshSurface m;
    const TReturnStruct result = m.LoadFromFile(file.string(), nullptr, true);
    if (result.returnType == rtFatal) {
      EXPECT_TRUE(m.vertices.empty() && m.edges.empty());
      continue;
    }
    EXPECT_NO_THROW(CheckMeshIndices(m.edges, m.vertices.size(), m.texVertices.size()));
    for (const TMeshEdge& e : m.edges) EXPECT_TRUE(e.e >= -4 && e.e < int64_t(m.edges.size()));
    EXPECT_EQ(m.groupingTris.size(), m.edges.size() / 3);
  }
  AutoCorrectMeshTopology = autoCorrect;
}

TEST(FuzzCrashers, PointCloudsLoadWholeOrNotAtAll)
{
  for (const std::filesystem::path& file : Crashers()) {
    SCOPED_TRACE(file.filename().string());
    TPointCloud cloud;
    if (cloud.LoadFromFile(file.string(), nullptr) != 0) {
      EXPECT_TRUE(cloud.vertices.empty());
    }
    EXPECT_LE(cloud.vertices.size(), std::filesystem::file_size(file));
  }
}

}  // namespace
