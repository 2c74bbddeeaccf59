// Meshes made by OpenSCAD, measured by Open3D and ADMesh (tests/data/mesh, written by
// tests/tools/mesh_reference_fixtures.py): counts, manifoldness, orientability, area
// and volume must agree.

#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Finds figures by searching the JSON text instead of parsing it, so the lookups depend on the
// file's exact line breaks and indentation. A file that cannot be opened leaves the text empty,
// and every lookup then yields "nan".
class RepairReferenceFigures {
public:
  RepairReferenceFigures()
  {
    std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/references.json");
    std::stringstream s;
    s << in.rdbuf();
    text_ = s.str();
  }
  // The value of key within the mesh's object; depth 1 for the figures of its tool
  // object ("admesh"). The file is written with one space of indent per level.
  std::string Value(const std::string& mesh, const std::string& key, int depth = 0) const
  {
    const size_t start = text_.find("\"" + mesh + "\": {");
    // The mesh's own closing brace has one space before it. A nested tool object closes with two
    // or more, so it does not end the search early.
    const size_t end = text_.find("\n }", start);
    // The leading newline fixes the indent exactly: with depth 0 the key "volume" needs two spaces
    // and cannot match the one under "admesh", which has three.
    const std::string pattern = "\n" + std::string(2 + depth, ' ') + "\"" + key + "\": ";
    const size_t k = text_.find(pattern, start);
    // A key found past the end belongs to a later mesh and counts as missing.
    if (start == std::string::npos || k == std::string::npos || k > end) return "nan";
    const size_t v = k + pattern.size();
    return text_.substr(v, text_.find_first_of(",\n", v) - v);
  }
  // "nan" converts to NaN, which equals nothing, so a missing figure fails its comparison instead
  // of throwing.
  double Number(const std::string& mesh, const std::string& key, int depth = 0) const
  {
    return std::stod(Value(mesh, key, depth));
  }
  // A missing key reads as false here, the same as a stored false.
  bool Flag(const std::string& mesh, const std::string& key) const { return Value(mesh, key) == "true"; }

private:
  std::string text_;
};

class ReferenceMeshes : public ::testing::TestWithParam<const char*> {
protected:
  // With the correction on, creating the mesh would already repair it, and the counts would no
  // longer be those of the file. The setting is global, so TearDown puts it back.
  void SetUp() override { AutoCorrectMeshTopology = false; }
  void TearDown() override { AutoCorrectMeshTopology = true; }
  RecordingServices console;
  RepairReferenceFigures refs;
};

void ExpectRelative(double ours, double reference, const char* what)
{
  EXPECT_NEAR(ours, reference, 1e-6 * std::fabs(reference)) << what;
}

TEST_P(ReferenceMeshes, AgreeWithOpen3DAndADMesh)
{
  const std::string name = GetParam();
  TMeshSurface m;
  ASSERT_TRUE(m.CreateFromTriSoup(ReadOffSoup(name + ".off")));
  EXPECT_EQ(m.vertices.size(), refs.Number(name, "vertices"));
  EXPECT_EQ(m.TriangleCount(), refs.Number(name, "triangles"));
  int32_t nmEdges, nmVertices;
  m.TestManifold(nmEdges, nmVertices, true, false, nullptr, {});
  EXPECT_EQ(nmEdges, refs.Number(name, "non_manifold_edges"));
  EXPECT_EQ(nmEdges == 0, refs.Flag(name, "edge_manifold"));
  // The mesh's flag follows its edges alone; non-manifold vertices are compared separately below.
  EXPECT_EQ(m.isNonManifold, !refs.Flag(name, "edge_manifold"));
  if (refs.Flag(name, "edge_manifold")) {
    EXPECT_EQ(nmVertices, refs.Number(name, "non_manifold_vertices"));
    EXPECT_EQ(m.CountOpenEdges(), refs.Number(name, "boundary_edges"));
    // Orienting may reverse triangles, so it runs on a copy and the area and volume below are
    // measured on the mesh as loaded.
    TMeshSurface copy;
    copy.CopyDataFrom(m);
    EXPECT_EQ(copy.FixOrientable(), refs.Flag(name, "orientable"));
  }
  // The measures come scaled by 0.01 for area and 0.001 for volume, which is undone before
  // comparing: a unit cube's 0.001 becomes 1.
  ExpectRelative(m.MeshArea() * 100, refs.Number(name, "area"), "area");
  if (refs.Flag(name, "watertight") && refs.Flag(name, "orientable")) {
    ExpectRelative(m.MeshVolume() / 0.001, refs.Number(name, "volume"), "volume");
    // ADMesh works in Single precision and prints six decimals.
    EXPECT_NEAR(m.MeshVolume() / 0.001, refs.Number(name, "volume", 1), 1e-3) << "admesh volume";
    EXPECT_EQ(m.TriangleCount(), refs.Number(name, "facets", 1));
  } else {
    // A mesh that is open or cannot be oriented bounds no volume, and -1 reports that.
    EXPECT_EQ(m.MeshVolume(), -1);
  }
}

// Each name serves both as the stem of the .off file and as the key in references.json.
INSTANTIATE_TEST_SUITE_P(OpenSCAD, ReferenceMeshes,
                         ::testing::Values("cube_with_cavity", "torus", "cubes_sharing_edge", "mobius"));

TEST(ReferenceRepairs, MobiusStripCannotBeOriented)
{
  RecordingServices console;
  TMeshSurface m;
  AutoCorrectMeshTopology = false;
  ASSERT_TRUE(m.CreateFromTriSoup(ReadOffSoup("mobius.off")));
  EXPECT_FALSE(m.IsConsistentlyOriented());
  // The repair is called directly, since loading was told not to run it. Its three count lines
  // come first, which puts the warning at index 3.
  m.FixNonManifold(0, nullptr);
  ASSERT_EQ(console.lines.size(), 4u);
  EXPECT_EQ(console.lines[3], "Mesh is not consistently oriented and cannot be fixed.");
  EXPECT_EQ(console.priorities[3], 1);
}

TEST(ReferenceRepairs, SharedEdgeOfTwoCubesIsRepaired)
{
  RecordingServices console;
  TMeshSurface m;
  AutoCorrectMeshTopology = true;
  ASSERT_TRUE(m.CreateFromTriSoup(ReadOffSoup("cubes_sharing_edge.off")));
  ASSERT_EQ(console.lines.size(), 4u);
  EXPECT_EQ(console.lines[2], "Triangles with non-manifold edges found and deleted: 2.");
  // Two cubes of 12 triangles make 24, and the two deleted at the shared edge leave 22.
  EXPECT_EQ(m.TriangleCount(), 22);
  EXPECT_EQ(m.TestManifold(nullptr, {}), 0);
}

}  // namespace
