// OBJ files: faces, colours, groups and normals as read; every triangle written once
// whatever its group byte; what the writer writes reads back at the same size in any unit.

#include <cmath>

#include <gtest/gtest.h>

#include "mesh/io/mesh_file_common.h"
#include "mesh/io/mesh_io_support.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

class ObjFile : public ::testing::Test {
protected:
  // The default unit is a global that scales files without units. Resetting it here keeps a test
  // that changed it, even one that stopped at a failed assertion, from scaling the coordinates of
  // the next.
  void TearDown() override { MeshDefaultUnits = 1; }
  ScratchFolder dir;
};

TEST_F(ObjFile, ReadsColoursGroupsFansAndNormals)
{
  // The short "v 9 9" takes no vertex number, so face index 4 means the vertex after it. The
  // unreadable second normal still keeps its number, since 2//2 is accepted.
  const std::string f = dir.Write(
      "a.obj", "# comment\nv 0 0 0 0.5 0 0\nv 1 0 0 255 0 0\nV 1 1 0 1 1 1\nv 9 9\nv 0 1 0 1.0 1.0 1.0\n"
               "v 0 0 1 300 -5 0\nvn 0 0 1\nvn 0 0 x\nvt 0.25 0.5\ng 3\nf 1/1/1 2//2 3 4\ng 25\n"
               "f 2 1 5\ng left\nf 1 1 2\nf 2 3\nf 3 2 5\n");
  TMeshSurface m;
  const TReturnStruct r = m.LoadFromFile(f, nullptr, true);
  ASSERT_EQ(r.returnType, rtOK) << r.title;
  ASSERT_EQ(m.vertices.size(), 5u);
  // 0.5 becomes 128 by rounding 127.5, the integer triple 1 1 1 stays 1, the reals 1.0 become 255,
  // and 300 and -5 are clamped to 255 and 0.
  const uint8_t rgb[5][3] = {{128, 0, 0}, {255, 0, 0}, {1, 1, 1}, {255, 255, 255}, {255, 0, 0}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(m.vertices[i].r, rgb[i][0]) << i;
    EXPECT_EQ(m.vertices[i].g, rgb[i][1]) << i;
    EXPECT_EQ(m.vertices[i].b, rgb[i][2]) << i;
  }
  // Corners count from 0 here and from 1 in the file. The face 1 2 3 4 is split as a fan around
  // its first corner into 0 1 2 and 0 2 3. The face 1 1 2, which repeats a corner, and the face 2
  // 3, which has only two, add nothing.
  const int32_t corners[12] = {0, 1, 2, 0, 2, 3, 1, 0, 4, 2, 1, 4};
  ASSERT_EQ(m.edges.size(), 12u);
  for (size_t h = 0; h < 12; ++h) EXPECT_EQ(m.edges[h].v, corners[h]) << h;
  // Both halves of the quad take group 3, group 25 is lowered to 20, and a name that is no number
  // gives group 0.
  EXPECT_EQ(m.groupingTris, (T1DByteVector{3, 3, 20, 0}));
  EXPECT_EQ(m.texVertices.size(), 1u);
  EXPECT_FLOAT_EQ(m.texVertices[0].ty, 0.5f);
  // With default unit 1, one file unit is 10 model units.
  EXPECT_FLOAT_EQ(m.vertices[1].x, 10);
}

// A byte-order mark names the text's encoding: the first line is read as any other.
TEST_F(ObjFile, AByteOrderMarkIsReadAsTheEncodingItNames)
{
  const std::string text = "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n";
  std::string utf16le = "\xFF\xFE";
  // Each character of this ASCII text becomes two bytes, the low one first, to match the FF FE
  // mark.
  for (char c : text) utf16le += std::string{c, '\0'};
  for (const std::string& bytes : {"\xEF\xBB\xBF" + text, utf16le}) {
    TMeshSurface m;
    ASSERT_NE(m.LoadFromFile(dir.Write("bom.obj", bytes), nullptr, true).returnType, rtFatal);
    EXPECT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.TriangleCount(), 1);
  }
}

TEST_F(ObjFile, BadFilesFailWhole)
{
  // The faces fail for an index of 0, a negative index, a vertex defined only later, or a texture
  // or normal number with no entry behind it. Vertices without any face are a separate error,
  // EC_NoMeshData.
  const struct {
    const char* text;
    TErrorCode code;
  } cases[] = {
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", EC_FileLoadError},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 1 2\n", EC_FileLoadError},
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n", EC_FileLoadError},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/5 2 3\n", EC_FileLoadError},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//2 2 3\n", EC_FileLoadError},
      {"v 0 0 x\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", EC_FileLoadError},
      {"f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", EC_FileLoadError},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\n", EC_NoMeshData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TMeshSurface m;
    // Starting from a full cube shows that a failed read also drops the old geometry, not just the
    // part it had read.
    BuildCube(m);
    const TReturnStruct r = m.LoadFromFile(dir.Write("bad.obj", c.text), nullptr, true);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_EQ(r.errorCode, c.code);
    EXPECT_TRUE(m.vertices.empty());
    // What the reader found wrong, not only the possible reasons.
    if (c.code == EC_FileLoadError) {
      EXPECT_EQ(r.subtitle.find("Possible reasons"), std::string::npos) << r.subtitle;
    }
  }
}

TEST_F(ObjFile, EveryTriangleIsWrittenOnceWhateverItsGroupByte)
{
  TMeshSurface cube;
  BuildDecoratedCube(cube);
  // The low five bits hold the group: 0x22 gives 2, 0x80 | 3 gives 3 and 0xE0 gives 0. Values
  // above 20, here 25 and 31, count as group 0.
  const uint8_t bytes[12] = {0, 2, 2, 0, 0xE0, 0x22, 25, 31, 20, 0x80 | 3, 1, 0};
  for (size_t t = 0; t < 12; ++t) cube.groupingTris[t] = bytes[t];
  const std::string f = dir.Path("g.obj");
  ASSERT_EQ(cube.SaveToOBJFile(f, true, false, true, true, true), 0);
  TMeshSurface back;
  ASSERT_EQ(back.LoadFromFile(f, nullptr, true).returnType, rtOK);
  ASSERT_EQ(back.TriangleCount(), 12);
  // An equal volume also catches a triangle whose winding was turned around, which the count alone
  // would miss.
  EXPECT_NEAR(back.MeshVolume(), cube.MeshVolume(), 1e-9);
  // Groups 0 first without a line, then each further group once with its line.
  const std::string text = FileBytes(f);
  EXPECT_EQ(text.find("g 0"), std::string::npos);
  for (const char* g : {"g 1\r\n", "g 2\r\n", "g 3\r\n", "g 20\r\n"}) {
    const size_t at = text.find(g);
    // This must stop the test when the line is absent: npos + 1 wraps to 0, and the next search
    // would start over from the beginning.
    ASSERT_NE(at, std::string::npos) << g;
    EXPECT_EQ(text.find(g, at + 1), std::string::npos) << g;
  }
  // One slot for each group from 0 to 20, the highest the reader gives.
  int32_t inGroup[21] = {};
  for (uint8_t g : back.groupingTris) ++inGroup[g];
  EXPECT_EQ(inGroup[0], 6);  // 0, 0, 0xE0, 25, 31 and the last 0
  EXPECT_EQ(inGroup[2], 3);  // 2, 2, 0x22
  EXPECT_EQ(inGroup[3], 1);
  EXPECT_EQ(inGroup[20], 1);
  EXPECT_EQ(inGroup[1], 1);
}

TEST_F(ObjFile, WrittenAndReadBackAtTheSameSizeInEveryUnit)
{
  TMeshSurface cube;
  BuildDecoratedCube(cube);
  for (int32_t unit = 0; unit < 5; ++unit) {
    SCOPED_TRACE(unit);
    // The file carries no unit, so writing and reading must both run under the same default for
    // the sizes to agree.
    MeshDefaultUnits = unit;
    const std::string f = dir.Path("u.obj");
    ASSERT_EQ(cube.SaveToOBJFile(f, true, false, false, true, false), 0);
    TMeshSurface back;
    ASSERT_EQ(back.LoadFromFile(f, nullptr, true).returnType, rtOK);
    for (size_t i = 0; i < cube.vertices.size(); ++i) {
      EXPECT_NEAR(back.vertices[i].x, cube.vertices[i].x, 1e-3);
      EXPECT_NEAR(back.vertices[i].z, cube.vertices[i].z, 1e-3);
      // A tolerance of 0 demands the exact byte, unlike the coordinates, which pass through
      // decimal text and scaling.
      EXPECT_NEAR(back.vertices[i].r, cube.vertices[i].r, 0);
    }
  }
  MeshDefaultUnits = 1;
  TMeshSurface m;
  // In unit 1 the 10, 20, 30 model units are written as 1, 2, 3. The whole file is compared, so
  // line ends, six decimals and the order of the lines are fixed too.
  BuildMesh(m, {{10, 20, 30}, {0, 0, 0}, {10, 0, 0}}, {{0, 1, 2}}, false);
  const std::string f = dir.Path("mm.obj");
  ASSERT_EQ(m.SaveToOBJFile(f, false, false, false, false, false), 0);
  EXPECT_EQ(FileBytes(f), "# Zelk Software - Morvane\r\nv 1.000000 2.000000 3.000000\r\nv 0.000000 0.000000 0.000000\r\n"
                          "v 1.000000 0.000000 0.000000\r\nf 1 2 3\r\n");
}

// A triple read as 0..1 reals when all three lie in 0..1 and one carries a decimal point
// (how this writer writes them), or when one lies strictly between 0 and 1; other
// triples are 0..255 integers.
TEST_F(ObjFile, ColourTriplesOfZerosAndOnesReadAsTheirWriterMeantThem)
{
  // The pair "1.0000 0.0000 0.0000" and "1 0 0" differs only in the decimal points, yet gives red
  // 255 and red 1. In "1.0 2.0 0.0" the 2 lies outside 0..1, so the points do not count and the
  // values are taken as they are.
  const struct {
    const char* colour;
    uint8_t rgb[3];
  } cases[] = {
      {"1.0000 0.0000 0.0000", {255, 0, 0}}, {"0.0 1.0 0.5", {0, 255, 128}}, {"1 0 0", {1, 0, 0}},
      {"1 1 1", {1, 1, 1}},                    {"255 255 0", {255, 255, 0}}, {"1.0 2.0 0.0", {1, 2, 0}},
      {"0 0 0", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    const std::string text = std::string("v 0 0 0 ") + c.colour + "\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    TMeshSurface m;
    ASSERT_EQ(m.LoadFromFile(dir.Write("c.obj", text), nullptr, true).returnType, rtOK);
    EXPECT_EQ(m.vertices[0].r, c.rgb[0]);
    EXPECT_EQ(m.vertices[0].g, c.rgb[1]);
    EXPECT_EQ(m.vertices[0].b, c.rgb[2]);
  }
}

// Colours (255,0,0), (0,255,0), (255,255,0), (128,64,32): the file this writer made from
// them reads them back, and so does a new round trip in either colour format.
TEST_F(ObjFile, OwnFilesReadBackTheirColours)
{
  const std::string cases = std::string(MORVANE_TEST_DATA) + "/mesh/cases/";
  const uint8_t rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {128, 64, 32}};
  // A failed ASSERT inside the lambda leaves only the lambda, so the test goes on with its next
  // step.
  auto expectColours = [&rgb](const TMeshSurface& m) {
    ASSERT_EQ(m.vertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(m.vertices[i].r, rgb[i][0]) << i;
      EXPECT_EQ(m.vertices[i].g, rgb[i][1]) << i;
      EXPECT_EQ(m.vertices[i].b, rgb[i][2]) << i;
    }
  };
  TMeshSurface written;
  ASSERT_NE(written.LoadFromFile(cases + "obj_colours01_written.obj", nullptr, true).returnType, rtFatal);
  expectColours(written);
  TMeshSurface source;
  ASSERT_NE(source.LoadFromFile(cases + "obj_colours01_src.ply", nullptr, true).returnType, rtFatal);
  expectColours(source);
  // False writes reals and true writes 0..255 integers. Pure red is the delicate case for reals,
  // because without decimal points it would read back as 1, 0, 0.
  for (const bool as255 : {false, true}) {
    SCOPED_TRACE(as255);
    const std::string f = dir.Path("colours.obj");
    ASSERT_EQ(source.SaveToOBJFile(f, true, false, false, true, as255), 0);
    TMeshSurface back;
    ASSERT_NE(back.LoadFromFile(f, nullptr, true).returnType, rtFatal);
    expectColours(back);
  }
}

}  // namespace
