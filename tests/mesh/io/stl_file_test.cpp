// STL files: both encodings round trip and merge equal corners; the binary count must
// match the file's length; blank lines are accepted in text; facets with two equal corners
// are dropped; a corner that is not a finite number refuses the file, naming its vertex.

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "mesh/io/mesh_io_support.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Writes STL files with the mesh's own writer or builds them here, then checks how the loader
// merges corners, drops facets and refuses bad input. BinaryStl lays out an 80 byte header, a
// facet count and 50 bytes per facet, so a test can alter a file's length or count separately. STL
// names no unit, so a good load ends in rtWarning and not rtOK. Vertices are numbered by first
// use, and several tests rely on that order.
std::string BinaryStl(const std::vector<std::array<float, 9>>& facets, const char* header = "")
{
  std::string s(80, '\0');
  // Copies the text without its terminator; the rest of the 80 bytes stays zero. The header must
  // not be longer than that.
  std::memcpy(s.data(), header, std::strlen(header));
  const auto n = static_cast<uint32_t>(facets.size());
  s.append(reinterpret_cast<const char*>(&n), 4);
  for (const auto& f : facets) {
    s.append(12, '\0');
    s.append(reinterpret_cast<const char*>(f.data()), 36);
    s.append(2, '\0');
  }
  return s;
}

TEST(StlFile, CubeRoundTripsInBothEncodings)
{
  ScratchFolder dir;
  TMeshSurface cube;
  BuildCube(cube);
  // The save divides by 10, so this puts the fixture's own numbers into the file.
  for (auto& v : cube.vertices) v.x *= 10, v.y *= 10, v.z *= 10;
  for (bool binary : {true, false}) {
    SCOPED_TRACE(binary);
    const std::string f = dir.Path(binary ? "b.stl" : "t.stl");
    ASSERT_EQ(cube.SaveToSTLFile(f, binary, 10), 0);
    if (binary) {
      // Each record's normal and attribute are written as zeros.
      const std::string bytes = FileBytes(f);
      // 80 header bytes, 4 for the count and 12 records of 50 bytes: 684. The substr calls below
      // depend on this length.
      ASSERT_EQ(bytes.size(), 84u + 12 * 50);
      for (size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(bytes.substr(84 + 50 * k, 12), std::string(12, '\0')) << k;
        EXPECT_EQ(bytes.substr(84 + 50 * k + 48, 2), std::string(2, '\0')) << k;
      }
    }
    TMeshSurface back;
    const TReturnStruct r = back.LoadFromFile(f, nullptr, true);
    EXPECT_EQ(r.returnType, rtWarning);
    EXPECT_EQ(r.errorCode, ECW_NoMeshUnits);
    EXPECT_EQ(back.vertices.size(), 8u);
    EXPECT_EQ(back.edges.size(), 36u);
    EXPECT_NEAR(back.MeshVolume(), cube.MeshVolume(), 1e-9);
    for (size_t h = 0; h < 36; ++h) {
      // Corners are compared by position through their indices, because the reload numbers its
      // vertices by first use and need not match the cube's numbering.
      const TMeshVertex &a = cube.vertices[cube.edges[h].v], &b = back.vertices[back.edges[h].v];
      EXPECT_FLOAT_EQ(a.x, b.x);
      EXPECT_FLOAT_EQ(a.y, b.y);
      EXPECT_FLOAT_EQ(a.z, b.z);
    }
  }
}

// The multiplier is the Single nearest to 0.1, and nine digits show its error.
TEST(StlFile, TextWriterLines)
{
  ScratchFolder dir;
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {254, 0, 0}, {0, 10, 0}}, {{0, 1, 2}}, false);
  const std::string f = dir.Path("t.stl");
  ASSERT_EQ(m.SaveToSTLFile(f, false, 10), 0);
  // The Single nearest to 0.1 is about 0.1000000015, so 254 gives 25.4000004 and 10 gives
  // 1.00000001. The normal is the unit vector of the winding, here +z.
  EXPECT_EQ(FileBytes(f), "solid\r\n facet normal 0 0 1\r\n  outer loop\r\n   vertex 0 0 0\r\n"
                          "   vertex 25.4000004 0 0\r\n   vertex 0 1.00000001 0\r\n  endloop\r\n endfacet\r\n"
                          "endsolid\r\n");
}

// The word "solid" also opens text files, so it cannot decide the encoding. Here one facet is
// announced and the length is 84 + 50 = 134, which fits a binary file.
TEST(StlFile, BinaryHeaderStartingWithSolidIsBinary)
{
  ScratchFolder dir;
  TMeshSurface m;
  const std::string f = dir.Write("s.stl", BinaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}}, "solid cube"));
  ASSERT_EQ(m.LoadFromFile(f, nullptr, true).returnType, rtWarning);
  EXPECT_EQ(m.edges.size(), 3u);
}

TEST(StlFile, TextAcceptsBlankLinesAndCapitals)
{
  ScratchFolder dir;
  const std::string f = dir.Write(
      "t.stl", "SOLID cube\n\nfacet normal 0 0 1\n outer loop\n  vertex 0 0 0\n\n  vertex 1 0 0\n"
               "  vertex 0 1 0\n endloop\nendfacet\n\n\nfacet normal 0 0 1\nouter loop\nvertex 1 0 0\n"
               "vertex 1 1 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid cube\n");
  TMeshSurface m;
  ASSERT_EQ(m.LoadFromFile(f, nullptr, true).returnType, rtWarning);
  // The two facets share (1, 0, 0) and (0, 1, 0), so six corners make four vertices.
  EXPECT_EQ(m.vertices.size(), 4u);
  EXPECT_EQ(m.edges.size(), 6u);
}

TEST(StlFile, DegenerateFacetsAreDroppedAndTheRestLoads)
{
  ScratchFolder dir;
  TMeshSurface m;
  // The smallest Single above 1, used to show that corners merge only when equal, without a
  // tolerance.
  const float nextToOne = std::nextafter(1.0f, 2.0f);
  const std::string f = dir.Write("d.stl", BinaryStl({{0, 0, 0, 0, 0, 0, 0, 1, 0},
                                                      {0, 0, 0, 1, 0, 0, 0, 1, 0},
                                                      {1, 0, 0, 1, 1, 0, -0.0f, 1, 0},
                                                      {nextToOne, 0, 0, 2, 0, 0, 2, 1, 0}}));
  ASSERT_EQ(m.LoadFromFile(f, nullptr, true).returnType, rtWarning);
  // The first of the four facets has two equal corners and goes; the other three leave nine
  // corners.
  EXPECT_EQ(m.edges.size(), 9u);
  // -0 and +0 are one corner; a corner one bit beside (1, 0, 0) is a vertex of its own.
  EXPECT_EQ(m.vertices.size(), 7u);
  // Corner 6 opens the last facet. The facets before it use (0,0,0), (1,0,0), (0,1,0) and (1,1,0),
  // numbers 0 to 3, so the corner beside (1,0,0) is number 4.
  EXPECT_EQ(m.edges[6].v, 4);
}

// Vertices are numbered by first use: the NaN corner (third of the first facet in both
// files) is vertex 3. A facet with two equal corners is not dropped when its third is NaN.
TEST(StlFile, ACornerThatIsNotANumberRefusesTheFileByItsVertex)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ScratchFolder dir;
  // The messages count from 1. In inf.stl the first facet makes vertices 1 to 3 and the second
  // reuses the origin, so the infinite corner is 4. In equal.stl (1, 1, 1) is 4, used twice, and
  // the NaN corner is 5.
  const struct {
    std::string file;
    int32_t vertex;
  } cases[] = {
      {MORVANE_TEST_DATA "/mesh/cases/tri_nan.stl", 3},
      {MORVANE_TEST_DATA "/mesh/cases/tri_nan_bin.stl", 3},
      {dir.Write("inf.stl", BinaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, inf, 0, 0, 0, 0, 1}})), 4},
      {dir.Write("equal.stl", BinaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 1, 1, 1, 1, 1, nan, 0, 0}})), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TMeshSurface m;
    // Starts from a filled record, so that the empty arrays at the end prove the refused file
    // cleared it.
    BuildCube(m);
    const TReturnStruct r = m.LoadFromFile(c.file, nullptr, true);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_EQ(r.errorCode, EC_FileLoadError);
    EXPECT_NE(r.title.find("Could not read data from file"), std::string::npos);
    EXPECT_EQ(r.subtitle, "Vertex " + std::to_string(c.vertex) + " has a coordinate that is not a finite number.");
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.edges.empty());
  }
}

TEST(StlFile, BadFilesFail)
{
  std::string shortFile = BinaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 1}});
  // Two facets need 184 bytes; one byte less must already fail.
  shortFile.resize(shortFile.size() - 1);
  std::string countTooLarge = BinaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}});
  // The count starts at byte 80 with its lowest byte, so a 1 in byte 81 adds 256 to the 1 already
  // there.
  countTooLarge[81] = 1;  // 257 facets announced, one present
  // The count 0 case has exactly the right length, 84 bytes, and fails because it holds no facet;
  // the empty text file is its counterpart.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short binary", shortFile},
      {"count beyond the length", countTooLarge},
      {"count 0", BinaryStl({})},
      {"empty text", "solid x\nendsolid x\n"},
      {"two corners", "solid\nfacet\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\nendfacet\nendsolid\n"},
      {"no number", "solid\nfacet\nouter loop\nvertex 0 0 0\nvertex 1 0 a\nvertex 0 1 0\nendloop\nendfacet\n"},
      {"cut in a facet", "solid\nfacet\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMeshSurface m;
    const TReturnStruct r = m.LoadFromFile(dir.Write("bad.stl", c.bytes), nullptr, true);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_EQ(r.errorCode, EC_FileLoadError);
    EXPECT_TRUE(m.vertices.empty());
  }
}

}  // namespace
