// WRL and TSB files: the lists and records as read, every index checked, and a list or
// record section that stops early is an error rather than a smaller mesh.

#include <cstring>

#include <gtest/gtest.h>

#include "framework/files/streams.h"
#include "mesh/io/mesh_io_support.h"

namespace {

const std::string Wrl =
    "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet {\ncoord Coordinate {\npoint [\n"
    "0 0 0,\n1 0 0,\n\n0 1 0,\n0 0 1\n]}\ncoordIndex [\n0 2 1 -1,\n0 1 3 -1\n1 2 3 -1\n0 3 2 -1\n] } }\n";

TEST(WrlFile, ReadsPointsAndTriangles)
{
  ScratchFolder dir;
  TMeshSurface m;
  ASSERT_EQ(m.LoadFromFile(dir.Write("t.wrl", Wrl), nullptr, true).returnType, rtOK);
  EXPECT_EQ(m.vertices.size(), 4u);
  EXPECT_EQ(m.edges.size(), 12u);
  EXPECT_FLOAT_EQ(m.vertices[3].z, 10);
  EXPECT_NEAR(m.MeshVolume(), 1.0 / 6, 1e-9);
}

TEST(WrlFile, IncompleteListsFail)
{
  auto replaced = [](const std::string& from, const std::string& to) {
    std::string s = Wrl;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"quadrilateral", replaced("0 1 3 -1", "0 1 3 2 -1")},
      {"index equal to the point count", replaced("0 1 3 -1", "0 1 4 -1")},
      {"two points on a line", replaced("0 0 0,\n1 0 0,", "0 0 0, 1 0 0,")},
      {"no closing bracket", Wrl.substr(0, Wrl.find("1 2 3 -1"))},
      {"word in another case", replaced("point [", "Point [")},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMeshSurface m;
    EXPECT_EQ(m.LoadFromFile(dir.Write("bad.wrl", c.text), nullptr, true).returnType, rtFatal);
    EXPECT_TRUE(m.vertices.empty());
  }
}

TEST(TsbFile, NarrowAndWideRecords)
{
  ScratchFolder dir;
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide);
    Tsb t;
    t.wide = wide;
    TMeshSurface m;
    ASSERT_EQ(m.LoadFromFile(dir.Write("t.tsb", t.Bytes()), nullptr, true).returnType, rtOK);
    EXPECT_EQ(m.edges.size(), 12u);
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.edges[1].v, 2);
    EXPECT_EQ(m.edges[1].t, 3);
    EXPECT_FLOAT_EQ(m.texVertices[m.edges[1].t].tx, 1);
    EXPECT_NEAR(m.MeshVolume(), 1.0 / 6, 1e-9);
  }
}

TEST(TsbFile, DamagedFilesFail)
{
  Tsb badCount, badSecond, badIndex, cutImage, cutVertices;
  badCount.count = 4;
  badSecond.secondT = 5;
  badIndex.lastIndex = 4;
  cutImage.cut = 1;
  cutVertices.cut = 6 + 9 + 12;
  ScratchFolder dir;
  for (const Tsb* t : {&badCount, &badSecond, &badIndex, &cutImage, &cutVertices}) {
    TMeshSurface m;
    EXPECT_EQ(m.LoadFromFile(dir.Write("bad.tsb", t->Bytes()), nullptr, true).returnType, rtFatal);
    EXPECT_TRUE(m.vertices.empty());
  }
}

// The picture at the end of the file becomes the texture, stretched to powers of two by the
// pixel under each target pixel's centre, bottom row first, in blue, green, red, alpha;
// the default save keeps it beside the mesh and loading that file brings it back.
TEST(TsbFile, TheEmbeddedPictureIsTheTexture)
{
  ScratchFolder dir;
  Tsb t;
  t.imageWidth = 300;
  t.imageHeight = 200;
  TMeshSurface m;
  m.texFileName = "kept.png";
  ASSERT_EQ(m.LoadFromFile(dir.Write("t.tsb", t.Bytes()), nullptr, true).returnType, rtOK);
  ASSERT_TRUE(m.HasTexture());
  EXPECT_EQ(m.texWidth, 512);
  EXPECT_EQ(m.texHeight, 256);
  EXPECT_EQ(m.texFileName, "kept.png");
  EXPECT_EQ(m.texMapStyle, tmapUV);
  // Target column 256 samples column floor(256.5 * 300 / 512) = 150, row 255 the last row
  // (199), row 128 row floor(128.5 * 200 / 256) = 100.
  const struct {
    int col, row;
    uint8_t bgra[4];
  } samples[] = {{0, 0, {7, 0, 0, 255}}, {256, 255, {7, 199, 150, 255}}, {511, 128, {7, 100, 299 % 256, 255}}};
  for (const auto& s : samples) {
    const uint8_t* p = m.texPixelsMS->Memory() + (size_t(s.row) * 512 + s.col) * 4;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(p[k], s.bgra[k]) << s.col << "," << s.row << " byte " << k;
  }

  const std::string saved = dir.Path("Obj001.ply");
  m.SaveDefault(saved);
  TMeshSurface back;
  ASSERT_NE(back.LoadFromFile(saved, nullptr, true).returnType, rtFatal);
  ASSERT_TRUE(back.HasTexture());
  EXPECT_EQ(back.texWidth, 512);
  EXPECT_EQ(back.texPixelsMS->Bytes(), m.texPixelsMS->Bytes());
}

}  // namespace
