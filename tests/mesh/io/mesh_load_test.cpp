// Loading picks the reader by extension, refuses missing and empty files before touching
// the mesh, reports on the console, and writers replace a file whole or not at all.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/io/mesh_io_support.h"
#include "mesh/model/mesh_settings.h"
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

// A load keeps its status as the reader knew it: a file the system could not give has its
// cause and is an access failure, not a data one; a file of bad data says what was wrong;
// a load that works clears the status.
TEST(MeshLoad, TheReadersStatusIsKeptWithItsCause)
{
  ScratchFolder dir;
  std::filesystem::create_directories(dir.Path("folder.ply"));
  TMeshSurface m;
  m.LoadFromFile(dir.Path("missing.ply"), nullptr, true);
  EXPECT_EQ(m.lastReadStatus.SystemCause(), std::errc::no_such_file_or_directory);
  m.LoadFromFile(dir.Path("folder.ply"), nullptr, true);
  EXPECT_FALSE(m.lastReadStatus.Ok());
  const TReturnStruct bad =
      m.LoadFromFile(dir.Write("bad.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n"), nullptr, true);
  EXPECT_EQ(m.lastReadStatus.Message(), bad.subtitle);
  EXPECT_FALSE(m.lastReadStatus.SystemCause());
  ASSERT_EQ(m.LoadFromFile(dir.Write("good.off", Off), nullptr, true).returnType, rtOK);
  EXPECT_TRUE(m.lastReadStatus.Ok());

  // The reader's entry: a status with a system cause names the file as not accessible and
  // gives the system's reason; the mesh keeps the status itself.
  const TStatus io = TStatus::Failure("Could not read \"x.ply\": Input/output error",
                                      std::make_error_code(std::errc::io_error));
  const TReturnStruct r = m.ReadFailure("x.ply", io);
  EXPECT_EQ(r.title, "Could not access file:\r\nx.ply");
  EXPECT_EQ(r.subtitle, io.Message());
  EXPECT_EQ(m.lastReadStatus.SystemCause(), std::errc::io_error);
  EXPECT_EQ(MeshFileReadFailure("x.ply", TStatus::Invalid("the file ends early")).title,
            "Could not read data from file:\r\nx.ply");
}

std::string BinaryStlWithCorner(float z)
{
  std::string b(80, ' ');
  const uint32_t count = 1;
  b.append(reinterpret_cast<const char*>(&count), 4);
  const float values[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, z};
  b.append(reinterpret_cast<const char*>(values), sizeof values);
  b.append(2, '\0');
  return b;
}

// A coordinate that is NaN, infinite, or too large for a Single refuses the whole file in
// every format, naming the vertex where the reader itself took the number.
TEST(MeshLoad, NonFiniteCoordinatesAreRefused)
{
  const std::string ply =
      "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
      "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
      "end_header\n0 0 0\n1 0 0\n0 1 ";
  const std::string stl =
      "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 ";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"nan.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 nan\n3 0 1 2\n"},
      {"huge.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 1e39\n3 0 1 2\n"},
      {"inf.obj", "v 0 0 0\nv 1 0 0\nv 0 1 inf\nf 1 2 3\n"},
      {"huge.obj", "v 0 0 0\nv 1 0 0\nv 0 1 -1e300\nf 1 2 3\n"},
      {"nan.ply", ply + "nan\n3 0 1 2\n"},
      {"huge.ply", ply + "1e39\n3 0 1 2\n"},
      {"inf.stl", stl + "-inf\nendloop\nendfacet\nendsolid s\n"},
      {"huge.stl", stl + "1e39\nendloop\nendfacet\nendsolid s\n"},
      {"nan_binary.stl", BinaryStlWithCorner(std::nanf(""))},
      {"inf_binary.stl", BinaryStlWithCorner(INFINITY)},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMeshSurface m;
    BuildCube(m);
    const TReturnStruct r = m.LoadFromFile(dir.Write(c.name, c.bytes), nullptr, true);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.edges.empty());
    EXPECT_EQ(r.subtitle, "Vertex 3 has a coordinate that is not a finite number.");
  }
  TMeshSurface m;
  const TReturnStruct r = m.LoadFromFile(
      dir.Write("last.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 1e39\n3 0 1 2\n"), nullptr, true);
  EXPECT_EQ(r.subtitle, "Vertex 3 has a coordinate that is not a finite number.");
  EXPECT_NE(r.title.find("Could not read data from file"), std::string::npos);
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

// The wait cursor covers the reader and is gone again when the load returns, also after
// a reader failure; the checks for a missing or empty file show none.
TEST(MeshLoad, TheWaitCursorLastsWhileTheReaderRuns)
{
  class CursorServices : public RecordingServices {
  public:
    void SetWaitCursor(bool shown) override { shows.push_back(shown); }
    std::vector<bool> shows;
  } services;
  ScratchFolder dir;
  TMeshSurface m;
  ASSERT_EQ(m.LoadFromFile(dir.Write("t.off", Off), nullptr, true).returnType, rtOK);
  EXPECT_EQ(services.shows, (std::vector<bool>{true, false}));
  services.shows.clear();
  EXPECT_EQ(m.LoadFromFile(dir.Write("bad.off", "OFF\nx\n"), nullptr, true).returnType, rtFatal);
  EXPECT_EQ(services.shows, (std::vector<bool>{true, false}));
  services.shows.clear();
  m.LoadFromFile(dir.Write("zero.off", ""), nullptr, true);
  m.LoadFromFile(dir.Path("missing.off"), nullptr, true);
  EXPECT_TRUE(services.shows.empty());
}

// Three triangles on one edge: the error line is posted unless silent, and the repair runs
// whether or not silent; vertices without a triangle load nothing.
TEST(MeshLoad, NonManifoldRepairAndFilesWithoutTriangles)
{
  ScratchFolder dir;
  RecordingServices console;
  const std::string fan = dir.Write(
      "fan.off", "OFF\n5 3 0\n0 0 0\n1 0 0\n0 1 0\n0 -1 0\n0 0 1\n3 0 1 2\n3 1 0 3\n3 0 1 4\n");
  const bool savedAuto = AutoCorrectMeshTopology;
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent);
    console.lines.clear();
    TMeshSurface m;
    AutoCorrectMeshTopology = true;
    ASSERT_NE(m.LoadFromFile(fan, nullptr, silent).returnType, rtFatal);
    const bool posted = std::find(console.lines.begin(), console.lines.end(),
                                  "This mesh is not 2-manifold. Some functions are not supported. "
                                  "Try [Repair Mesh].") != console.lines.end();
    EXPECT_EQ(posted, !silent);
    EXPECT_LT(m.edges.size(), 9u);  // the repair took the third triangle off the edge
    TMeshSurface kept;
    AutoCorrectMeshTopology = false;
    ASSERT_NE(kept.LoadFromFile(fan, nullptr, silent).returnType, rtFatal);
    EXPECT_EQ(kept.edges.size(), 9u);
  }
  AutoCorrectMeshTopology = savedAuto;
  TMeshSurface none;
  const TReturnStruct r = none.LoadFromFile(
      dir.Write("points.off", "OFF\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n"), nullptr, true);
  EXPECT_EQ(r.returnType, rtFatal);
  EXPECT_TRUE(none.vertices.empty());
  EXPECT_TRUE(none.edges.empty());
}

// The loaded line counts with the user's thousands separator and no decimals.
TEST(MeshLoad, TheLoadedLineGroupsThousands)
{
  ScratchFolder dir;
  RecordingServices console;
  std::string off = "OFF\n12345 1 0\n";
  for (int i = 0; i < 12345; ++i) off += std::to_string(i) + " " + std::to_string(i % 7) + " 0\n";
  off += "3 0 1 2\n";
  const std::string f = dir.Write("many.off", off);
  TMeshSurface m;
  ASSERT_NE(m.LoadFromFile(f, nullptr, false).returnType, rtFatal);
  ASSERT_FALSE(console.lines.empty());
  const char sep = DefaultLocaleFormatSettings().ThousandSeparator;
  EXPECT_EQ(console.lines[0], "Loaded Mesh from file \"" + f + "\". Vertices:  12" +
                                  std::string(1, sep) + "345. Triangles:  1.");
}

// A reload that brings other geometry into a mesh with computed occlusion bakes it again;
// a fresh mesh is not baked, nor one whose file gives the occlusion.
TEST(MeshLoad, AReloadBakesTheOcclusionAgainUnlessTheFileGivesIt)
{
  ScratchFolder dir;
  int bakes = 0;
  const auto savedBake = MeshBakeAmbientOcclusion;
  MeshBakeAmbientOcclusion = [&bakes](TMeshSurface&) { ++bakes; };
  TMeshSurface m;
  ASSERT_EQ(m.LoadFromFile(dir.Write("a.off", Off), nullptr, true).returnType, rtOK);
  EXPECT_EQ(bakes, 0);
  m.needsAmbientRecalc = false;  // as after a bake
  const std::string other = "OFF\n3 1 0\n0 0 0\n2 0 0\n0 2 0\n3 0 1 2\n";
  ASSERT_EQ(m.LoadFromFile(dir.Write("b.off", other), nullptr, true).returnType, rtOK);
  EXPECT_EQ(bakes, 1);
  EXPECT_TRUE(m.needsAmbientRecalc);

  // Occlusion values from the file are shown at once and need no bake, also on a reload.
  const std::string ply =
      "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
      "property float z\nproperty uchar ao\nelement face 1\nproperty list uchar int "
      "vertex_indices\nend_header\n0 0 0 10\n4 0 0 20\n0 4 0 30\n3 0 1 2\n";
  m.needsAmbientRecalc = false;
  m.SetAmbientOcclusion(false);
  ASSERT_NE(m.LoadFromFile(dir.Write("ao.ply", ply), nullptr, true).returnType, rtFatal);
  EXPECT_EQ(bakes, 1);
  EXPECT_TRUE(m.ambientOcclusion());
  EXPECT_FALSE(m.needsAmbientRecalc);
  ASSERT_EQ(m.vertices.size(), 3u);
  EXPECT_EQ(m.vertices[2].ao, 30);
  MeshBakeAmbientOcclusion = savedBake;
}

// A file without units is read in the default unit, and the warning names that unit in
// the user's language.
TEST(MeshLoad, UnitlessFilesWarnWithTheTranslatedDefaultUnit)
{
  ScratchFolder dir;
  RecordingServices console;
  const std::string f = dir.Write("t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  const int32_t savedUnits = MeshDefaultUnits;
  MeshDefaultUnits = 2;
  const ResourceString* cm = MeshUnitNames[2];
  const std::string translated = "Zentimeter";
  TMeshSurface plain, german;
  const TReturnStruct r = plain.LoadFromFile(f, nullptr, false);
  cm->SetTranslated(&translated);
  const TReturnStruct t = german.LoadFromFile(f, nullptr, false);
  cm->SetTranslated(nullptr);
  MeshDefaultUnits = savedUnits;
  EXPECT_EQ(r.errorCode, ECW_NoMeshUnits);
  EXPECT_EQ(r.title, "Mesh file does not specify units of measurement. \"cm\" were assumed.");
  EXPECT_EQ(t.title,
            "Mesh file does not specify units of measurement. \"Zentimeter\" were assumed.");
  ASSERT_EQ(german.vertices.size(), 3u);
  EXPECT_FLOAT_EQ(german.vertices[1].x + german.vertices[2].y, 200);  // 1 cm = 100 model units
}

TEST(MeshWriters, FailedWritesReportAndKeepTheOldFile)
{
  ScratchFolder dir;
  TMeshSurface m;
  BuildCube(m);
  const std::string missing = dir.Path("no/such/folder/x");
  // Each writer keeps why: the file and the system's cause.
  const std::pair<std::string, std::function<int32_t()>> writes[] = {
      {".ply",
       [&] {
         return m.SaveToPLYFile(missing + ".ply", true, true, true, true, true, true, true, 10);
       }},
      {".ply",
       [&] {
         return m.SaveToPLYFile(missing + ".ply", false, true, true, true, true, true, true, 10);
       }},
      {".stl", [&] { return m.SaveToSTLFile(missing + ".stl", true, 10); }},
      {".stl", [&] { return m.SaveToSTLFile(missing + ".stl", false, 10); }},
      {".obj", [&] { return m.SaveToOBJFile(missing + ".obj", true, false, false, false, false); }},
      {".sur", [&] { return m.SaveToSURFile(missing + ".sur"); }},
  };
  for (const auto& [ext, write] : writes) {
    EXPECT_EQ(write(), -1) << ext;
    EXPECT_EQ(m.lastWriteStatus.SystemCause(), std::errc::no_such_file_or_directory) << ext;
    EXPECT_NE(m.lastWriteStatus.Message().find(missing + ext), std::string::npos)
        << m.lastWriteStatus.Message();
  }

  const std::string kept = dir.Write("kept.stl", "old");
  std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
  EXPECT_EQ(m.SaveToSTLFile(kept, true, 10), -1);
  EXPECT_EQ(m.lastWriteStatus.SystemCause(), std::errc::permission_denied);
  ASSERT_EQ(m.SaveToSTLFile(dir.Path("fine.stl"), true, 10), 0);
  EXPECT_TRUE(m.lastWriteStatus.Ok());
  std::filesystem::remove(dir.Path("fine.stl"));
  EXPECT_EQ(FileBytes(kept), "old");
  EXPECT_TRUE(std::filesystem::directory_iterator(dir.Path("")) != std::filesystem::directory_iterator());
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
    EXPECT_TRUE(entry.path().filename() == "kept.stl" || entry.path().filename() == "no") << entry.path();
}

}  // namespace
