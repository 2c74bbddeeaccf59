// Loading picks the reader by extension, refuses missing and empty files before touching
// the mesh, reports on the console, and writers replace a file whole or not at all.

#include <filesystem>

#include <gtest/gtest.h>

#include "mesh/io/mesh_io_support.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

const std::string Off = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

TEST(MeshLoad, ExtensionAndFileChecks)
{
  ScratchFolder dir;
  const struct {
    const char* name;
    const char* bytes;
    TReturnType type;
    TErrorCode code;
    size_t vertices;  // after the load, starting from a cube
  } cases[] = {
      {"upper.OFF", Off.c_str(), rtOK, EC_NoError, 3},
      {"mixed.Off", Off.c_str(), rtOK, EC_NoError, 3},
      {"off.stlx", Off.c_str(), rtFatal, EC_UnrecognizedFormat, 0},
      {"noextension", Off.c_str(), rtFatal, EC_UnrecognizedFormat, 0},
      {"dir.off/name", Off.c_str(), rtFatal, EC_UnrecognizedFormat, 0},
      {"empty.off", "", rtFatal, EC_FileZeroSize, 8},
  };
  std::filesystem::create_directories(dir.Path("dir.off"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMeshSurface m;
    BuildCube(m);
    const TReturnStruct r = m.LoadFromFile(dir.Write(c.name, c.bytes), nullptr, true);
    EXPECT_EQ(r.returnType, c.type);
    EXPECT_EQ(r.errorCode, c.code);
    EXPECT_EQ(m.vertices.size(), c.vertices);
  }
  TMeshSurface m;
  BuildCube(m);
  EXPECT_EQ(m.LoadFromFile(dir.Path("missing.off"), nullptr, true).errorCode, EC_FileNotFound);
  EXPECT_EQ(m.vertices.size(), 8u);
}

TEST(MeshLoad, ConsoleLinesForASoup)
{
  ScratchFolder dir;
  RecordingServices console;
  TMeshSurface m;
  const std::string f = dir.Write("soup.off", "OFF\n6 2\n0 0 0\n1 0 0\n0 1 0\n5 0 0\n6 0 0\n5 1 0\n"
                                              "3 0 1 2\n3 3 4 5\n");
  ASSERT_EQ(m.LoadFromFile(f, nullptr, false).returnType, rtOK);
  ASSERT_EQ(console.lines.size(), 3u);
  EXPECT_EQ(console.lines[0].find("Loaded Mesh from file \"" + f + "\". Vertices:  6. Triangles:  2."), 0u);
  EXPECT_EQ(console.lines[1], "Caution: this Mesh has no connectivity, it is a triangle soup.");
  EXPECT_EQ(console.lines[2], "Isolated triangles: 2.");
  TMeshSurface quiet;
  console.lines.clear();
  ASSERT_EQ(quiet.LoadFromFile(f, nullptr, true).returnType, rtOK);
  EXPECT_TRUE(console.lines.empty());
  EXPECT_FLOAT_EQ(quiet.vertices[0].nz * quiet.vertices[0].nz, 1);  // normals completed
}

TEST(MeshWriters, FailedWritesReportAndKeepTheOldFile)
{
  ScratchFolder dir;
  TMeshSurface m;
  BuildCube(m);
  const std::string missing = dir.Path("no/such/folder/x");
  EXPECT_EQ(m.SaveToPLYFile(missing + ".ply", true, true, true, true, true, true, true, 10), -1);
  EXPECT_EQ(m.SaveToPLYFile(missing + ".ply", false, true, true, true, true, true, true, 10), -1);
  EXPECT_EQ(m.SaveToSTLFile(missing + ".stl", true, 10), -1);
  EXPECT_EQ(m.SaveToSTLFile(missing + ".stl", false, 10), -1);

  const std::string kept = dir.Write("kept.stl", "old");
  std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
  EXPECT_EQ(m.SaveToSTLFile(kept, true, 10), -1);
  EXPECT_EQ(FileBytes(kept), "old");
  EXPECT_TRUE(std::filesystem::directory_iterator(dir.Path("")) != std::filesystem::directory_iterator());
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
    EXPECT_TRUE(entry.path().filename() == "kept.stl" || entry.path().filename() == "no") << entry.path();
}

}  // namespace
