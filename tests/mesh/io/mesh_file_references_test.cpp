// Files nobody here wrote, and our files read by other programs (tests/data/mesh/files,
// made by tests/tools/mesh_file_fixtures.py): OpenSCAD and assimp exports load to the
// arrays python3-open3d reads and the facet count and volume admesh reports; our PLY and
// STL files, written again here byte for byte, are what open3d and admesh read.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "mesh/io/mesh_file_common.h"
#include "mesh/io/mesh_io_support.h"

namespace {

std::string MeshFilePath(const std::string& name)
{
  return std::string(MORVANE_TEST_DATA) + "/mesh/files/" + name;
}

// The numbers of the array or value under key, inside the object of file (and of tool,
// when given) in references.json.
std::vector<double> ToolFigures(const std::string& file, const std::string& tool,
                                const std::string& key)
{
  const std::string text = FileBytes(MeshFilePath("references.json"));
  size_t at = text.find("\"" + file + "\": {");
  at = text.find("\"" + tool + "\": {", at);
  at = text.find("\"" + key + "\": ", at);
  if (at == std::string::npos) return {};
  at += key.size() + 4;
  std::vector<double> out;
  int depth = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '[') ++depth;
    else if (c == ']') --depth;
    else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t used = 0;
      out.push_back(std::stod(text.substr(at, 32), &used));
      at += used;
      if (depth == 0) break;
      continue;
    }
    if (depth == 0 && (c == ',' || c == '\n' || c == '}') && c != '[') {
      if (!out.empty() || c != '\n') break;
    }
    ++at;
  }
  return out;
}

// The mesh's arrays (coordinates in millimetres) equal what open3d read from the file.
void ExpectOpen3dArrays(const TMeshSurface& m, const std::string& file)
{
  const std::vector<double> v = ToolFigures(file, "open3d", "vertices");
  const std::vector<double> t = ToolFigures(file, "open3d", "triangles");
  ASSERT_EQ(v.size(), 3 * m.vertices.size()) << file;
  ASSERT_EQ(t.size(), m.edges.size()) << file;
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    EXPECT_NEAR(m.vertices[i].x / 10, v[3 * i], 1e-5) << file << " vertex " << i;
    EXPECT_NEAR(m.vertices[i].y / 10, v[3 * i + 1], 1e-5) << file << " vertex " << i;
    EXPECT_NEAR(m.vertices[i].z / 10, v[3 * i + 2], 1e-5) << file << " vertex " << i;
  }
  for (size_t h = 0; h < m.edges.size(); ++h) EXPECT_EQ(m.edges[h].v, t[h]) << file << " corner " << h;
}

class MeshFileReferences : public ::testing::Test {
protected:
  void SetUp() override { MeshDefaultUnits = 1; }
};

TEST_F(MeshFileReferences, OurFilesAreWhatOpen3dAndAdmeshRead)
{
  TMeshSurface prism;
  ASSERT_EQ(prism.LoadFromFile(MeshFilePath("openscad_prism.off"), nullptr, true).returnType, rtOK);
  const char* update = std::getenv("MORVANE_MESH_FILE_FIXTURES");
  ScratchFolder scratch;
  auto target = [&](const std::string& name) {
    return update ? std::string(update) + "/" + name : scratch.Path(name);
  };
  ASSERT_EQ(prism.SaveToPLYFile(target("ours_prism_binary.ply"), true, false, false, false, false, false, false, 10), 0);
  ASSERT_EQ(prism.SaveToPLYFile(target("ours_prism_text.ply"), false, false, false, false, false, false, false, 10), 0);
  ASSERT_EQ(prism.SaveToSTLFile(target("ours_prism.stl"), true, 10), 0);
  if (update) return;
  for (const char* name : {"ours_prism_binary.ply", "ours_prism_text.ply", "ours_prism.stl"})
    EXPECT_EQ(FileBytes(scratch.Path(name)), FileBytes(MeshFilePath(name))) << name;
  ExpectOpen3dArrays(prism, "ours_prism_binary.ply");
  ExpectOpen3dArrays(prism, "ours_prism_text.ply");
  EXPECT_EQ(ToolFigures("ours_prism.stl", "admesh", "facets"),
            std::vector<double>{double(prism.TriangleCount())});
  EXPECT_NEAR(prism.MeshVolume(), ToolFigures("ours_prism.stl", "admesh", "volume").at(0), 1e-3);
}

TEST_F(MeshFileReferences, OutsideFilesLoadToTheReferenceArrays)
{
  for (const char* name :
       {"openscad_prism.off", "assimp_prism.obj", "assimp_prism_binary.ply", "assimp_prism_text.ply"}) {
    TMeshSurface m;
    ASSERT_NE(m.LoadFromFile(MeshFilePath(name), nullptr, true).returnType, rtFatal) << name;
    ExpectOpen3dArrays(m, name);
  }
  for (const char* name : {"openscad_prism.stl", "assimp_prism.stl"}) {
    TMeshSurface m;
    ASSERT_EQ(m.LoadFromFile(MeshFilePath(name), nullptr, true).returnType, rtWarning) << name;
    EXPECT_EQ(double(m.TriangleCount()), ToolFigures(name, "admesh", "facets").at(0)) << name;
    EXPECT_NEAR(m.MeshVolume(), ToolFigures(name, "admesh", "volume").at(0), 1e-3) << name;
  }
}

}  // namespace
