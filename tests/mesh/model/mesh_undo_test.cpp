// Compressed undo snapshots: levels, parts restored, refusal of snapshots that no longer
// fit, running out of memory, and the streams inflated by Python's zlib.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/files/streams.h"
#include "mesh/support/mesh_fixtures.h"
#include "support/allocation_failures.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"

namespace {

// Checks that undo snapshots bring back exactly the parts they were taken of, and that a refused
// or failed undo leaves the mesh alone. SnapshotForUndo compresses the chosen parts into streams
// and pushes them with a caption on undoStack; ObjectUndo restores the newest entry and takes it
// off on success. Each test starts from a fresh cube. The depth limit ObjectUndoLevels is global,
// so the fixture saves it on construction, before a test can change it, and TearDown puts it back
// even after a failed assertion.
class MeshUndo : public ::testing::Test {
protected:
  void SetUp() override { BuildCube(m); }
  void TearDown() override { ObjectUndoLevels = savedLevels; }
  TMeshSurface m;
  int32_t savedLevels = ObjectUndoLevels;
};

TEST_F(MeshUndo, LevelsBoundTheStack)
{
  ObjectUndoLevels = 3;
  // With three levels the fourth snapshot pushes out the oldest, "a", leaving b, c and d.
  for (const char* caption : {"a", "b", "c", "d"}) m.SnapshotForUndo({uatMeshAll}, caption);
  ASSERT_EQ(m.undoStack.size(), 3u);
  EXPECT_EQ(m.undoStack.front().caption, "b");
  EXPECT_EQ(m.GetObjectUndoCaption(), "d");

  ObjectUndoLevels = 0;
  TMeshSurface other;
  // With no levels the call still reports rtOK but stores nothing, so the undo that follows only
  // warns.
  EXPECT_EQ(other.SnapshotForUndo({uatMeshAll}, "x").returnType, rtOK);
  EXPECT_TRUE(other.undoStack.empty());
  const TReturnStruct r = other.ObjectUndo();
  EXPECT_EQ(r.returnType, rtWarning);
  EXPECT_EQ(r.errorCode, ECW_NothingToUndo);
}

TEST_F(MeshUndo, CoordinatesAndNormalsComeBackColoursStay)
{
  m.CalculateVertexNormalsFromFaces(true);
  TMeshSurface before;
  before.CopyDataFrom(m);
  ASSERT_EQ(m.SnapshotForUndo({uatMeshCoordsNorms}, "smooth").returnType, rtOK);
  for (TMeshVertex& v : m.vertices) {
    v.x += 1;
    // Colour is not among the parts saved, so this edit has to outlive the undo.
    v.r = 200;
  }
  m.CalculateVertexNormalsFromFaces(true);
  ASSERT_EQ(m.ObjectUndo().returnType, rtOK);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    EXPECT_EQ(m.vertices[i].x, before.vertices[i].x);
    EXPECT_EQ(m.vertices[i].nx, before.vertices[i].nx);
    EXPECT_EQ(m.vertices[i].r, 200);
  }
  EXPECT_TRUE(m.undoStack.empty());
}

TEST_F(MeshUndo, AllPartsRestoreExactlyAfterDeletion)
{
  m.groupingTris[4] = 9;
  m.texVertices.push_back({0.5f, 0.25f});
  TMeshSurface before;
  before.CopyDataFrom(m);
  // uatMeshAll covers groups and texture coordinates too, so group 9 and the added texture vertex
  // must return along with the deleted triangles.
  m.SnapshotForUndo({uatMeshAll}, "delete");
  std::vector<bool> del(12, false);
  del[2] = del[3] = true;
  m.DeleteTriangles(del);
  m.texVertices.clear();
  ASSERT_EQ(m.ObjectUndo().returnType, rtOK);
  EXPECT_TRUE(SameGeometry(m, before));
  EXPECT_EQ(m.boundingCoords[1], (std::array<double, 3>{1, 1, 1}));
}

// Fixed fault: restoring half-edges alone left one group byte per old triangle.
TEST_F(MeshUndo, EdgesSnapshotKeepsOneGroupPerTriangle)
{
  m.groupingTris[0] = 5;
  TMeshSurface before;
  before.CopyDataFrom(m);
  m.SnapshotForUndo({uatMeshVertices, uatMeshEdges}, "edges");
  std::vector<bool> del(12, false);
  del[10] = del[11] = true;
  m.DeleteTriangles(del);
  ASSERT_EQ(m.ObjectUndo().returnType, rtOK);
  // The deletion left 10 group bytes; restoring 36 half-edges brings back 12 triangles, which need
  // two more.
  ASSERT_EQ(m.groupingTris.size(), 12u);
  EXPECT_EQ(m.groupingTris[0], 5);
  // Groups were not part of the snapshot, so they are set by hand before the rest is compared.
  m.groupingTris = before.groupingTris;
  EXPECT_TRUE(SameGeometry(m, before));
}

// Fixed fault: a coordinates snapshot restored into a mesh whose vertices were since
// renumbered wrote positions to the wrong vertices (or past the array).
TEST_F(MeshUndo, CoordinatesSnapshotThatNoLongerFitsIsRefused)
{
  m.SnapshotForUndo({uatMeshCoordsNorms}, "coords");
  std::vector<bool> del(12, false);
  del[0] = del[1] = del[6] = del[7] = del[8] = del[9] = true;  // drops vertex 2
  m.DeleteTriangles(del);
  TMeshSurface before;
  before.CopyDataFrom(m);
  const TReturnStruct r = m.ObjectUndo();
  EXPECT_EQ(r.returnType, rtFatal);
  EXPECT_TRUE(SameGeometry(m, before));
  // The refused entry stays on the stack instead of being used up.
  EXPECT_EQ(m.undoStack.size(), 1u);
}

TEST_F(MeshUndo, RunningOutOfMemoryNeverHalfRestores)
{
  TMeshSurface before;
  before.CopyDataFrom(m);
  m.SnapshotForUndo({uatMeshAll}, "all");
  std::vector<bool> del(12, false);
  del[5] = true;
  m.DeleteTriangles(del);
  TMeshSurface changed;
  changed.CopyDataFrom(m);
  TReturnStruct r;
  // The runs share one mesh, so a failed undo must leave both mesh and stack as they were for the
  // next run to mean anything. An ASSERT in here ends only the lambda, not the test.
  RunWithEachAllocationFailing([&] { r = m.ObjectUndo(); }, [&](bool failed) {
    if (!failed) return;
    ASSERT_NE(r.returnType, rtOK);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_EQ(r.errorCode, EC_NoMemory);
    EXPECT_TRUE(SameGeometry(m, changed));
    EXPECT_EQ(m.undoStack.size(), 1u);
  });
  EXPECT_EQ(r.returnType, rtOK);
  EXPECT_TRUE(SameGeometry(m, before));

  // A snapshot either is taken whole or leaves the stack as it was (a failure the
  // library absorbs, as in shrink_to_fit, still gives a whole snapshot).
  TReturnStruct s;
  RunWithEachAllocationFailing([&] { s = m.SnapshotForUndo({uatMeshAll}, "x"); }, [&](bool failed) {
    if (s.returnType == rtOK) {
      ASSERT_EQ(m.undoStack.size(), 1u);
      // A snapshot that succeeded despite a failed allocation has to go, since the next run counts
      // from an empty stack. FreeUndo leaves the entry itself in place, hence the clear.
      if (failed) {
        m.FreeUndo(0);
        m.undoStack.clear();
      }
      return;
    }
    EXPECT_EQ(s.returnType, rtActionNoUndo);
    EXPECT_TRUE(m.undoStack.empty());
  });
  EXPECT_EQ(m.undoStack.size(), 1u);
}

// Fixed fault: a stack that could not grow dropped the newest snapshot already on it.
TEST_F(MeshUndo, AFailedSnapshotKeepsTheEarlierOnes)
{
  // Leaves room for both entries, so the first cannot be lost to the level limit.
  ObjectUndoLevels = 10;
  ASSERT_EQ(m.SnapshotForUndo({uatMeshGroups}, "first").returnType, rtOK);
  TReturnStruct s;
  RunWithEachAllocationFailing([&] { s = m.SnapshotForUndo({uatMeshAll}, "second"); },
                               [&](bool failed) {
                                 if (s.returnType == rtOK) {
                                   ASSERT_EQ(m.undoStack.size(), 2u);
                                   if (failed) {
                                     m.FreeUndo(1);
                                     m.undoStack.pop_back();
                                   }
                                   return;
                                 }
                                 EXPECT_EQ(s.returnType, rtActionNoUndo);
                                 ASSERT_EQ(m.undoStack.size(), 1u);
                                 EXPECT_EQ(m.GetObjectUndoCaption(), "first");
                                 // A matching caption is not enough: hold3 carries the group
                                 // bytes, the one part this entry saved.
                                 EXPECT_NE(m.undoStack[0].hold3, nullptr);
                               });
  EXPECT_EQ(m.GetObjectUndoCaption(), "second");
}

TEST_F(MeshUndo, SnapshotStreamsInflateWithPythonZlib)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/python3");
  m.SnapshotForUndo({uatMeshAll}, "all");
  // The streams below are borrowed from this entry, so the stack must not change until they are
  // written out.
  const TObjectUndoStackStruct& entry = m.undoStack.back();
  TempFolder folder;
  struct Part {
    const MemoryStream* stream;
    std::string raw;
  };
  // The expected bytes are the records as they lie in memory: 37 a vertex, 12 a half-edge, one a
  // triangle, and 8 zero bytes for the single default texture vertex.
  const std::vector<Part> parts = {
      {entry.hold1.get(), std::string(reinterpret_cast<const char*>(m.vertices.data()), 37 * m.vertices.size())},
      {entry.hold2.get(), std::string(reinterpret_cast<const char*>(m.edges.data()), 12 * m.edges.size())},
      {entry.hold3.get(), std::string(m.groupingTris.begin(), m.groupingTris.end())},
      {entry.hold4.get(), std::string(8, '\0')}};
  for (size_t i = 0; i < parts.size(); ++i) {
    ASSERT_NE(parts[i].stream, nullptr);
    const std::string in = folder.File("in" + std::to_string(i)), out = folder.File("out" + std::to_string(i));
    parts[i].stream->SaveToFile(in);
    // Python raises an error on a truncated or corrupt stream and exits with a non-zero status,
    // which the next check catches before the contents are compared.
    const std::string cmd = "/usr/bin/python3 -c \"import sys,zlib; open(sys.argv[2],'wb').write("
                            "zlib.decompress(open(sys.argv[1],'rb').read()))\" '" + in + "' '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(out, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), parts[i].raw) << "stream " << i + 1;
  }
}

}  // namespace
