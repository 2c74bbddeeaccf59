// PLY files: what the writer writes reads back to the same mesh in both encodings; hand
// written files show the type, colour, polygon and unit rules; damaged files fail whole.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "mesh/io/mesh_file_common.h"
#include "mesh/io/mesh_io_support.h"
#include "mesh/support/mesh_fixtures.h"
#include "platform/bitmap.h"
#include "support/allocation_failures.h"

namespace {

// Saves fixture meshes as PLY and loads them back, and feeds the loader small files built from
// literals. ExpectSameDecoration is the comparison shared by the round trip and the memory test,
// so both judge a reload by the same fields. A ScratchFolder local to each test holds its files.
// Model coordinates are tenths of a millimetre: the last argument of a save is the number of model
// units in one file unit, and a load multiplies back, so 254 saved with 10 is 25.4 in the file and
// 254 again in the mesh.
const std::string TriangleHeader =
    "ply\nformat ascii 1.0\ncomment scaling 1\nelement vertex 3\nproperty float x\n"
    "property float y\nproperty float z\n";

// Vertices and corners are compared by their place in the arrays, so a reload must keep their
// order as well as their values. The two size checks are ASSERTs because the loops index b with
// a's counts. An ASSERT in a helper ends just the helper; the calling test goes on.
void ExpectSameDecoration(const TMeshSurface& a, const TMeshSurface& b)
{
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  ASSERT_EQ(a.edges.size(), b.edges.size());
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    const TMeshVertex &u = a.vertices[i], &v = b.vertices[i];
    EXPECT_FLOAT_EQ(u.x, v.x);
    EXPECT_FLOAT_EQ(u.y, v.y);
    EXPECT_FLOAT_EQ(u.z, v.z);
    EXPECT_EQ(u.r, v.r);
    EXPECT_EQ(u.g, v.g);
    EXPECT_EQ(u.b, v.b);
    EXPECT_EQ(u.ao, v.ao);
    // NaN compares unequal even to itself, so a vertex without an attribute value needs its own
    // branch: NaN in a demands NaN in b.
    if (std::isnan(u.attr)) EXPECT_TRUE(std::isnan(v.attr)) << i;
    else EXPECT_FLOAT_EQ(u.attr, v.attr);
    // Normals read from the file are kept, turned only where they disagree with the winding.
    EXPECT_NEAR(std::fabs(u.nx), std::fabs(v.nx), 1e-6);
    EXPECT_NEAR(std::fabs(u.nz), std::fabs(v.nz), 1e-6);
  }
  for (size_t h = 0; h < a.edges.size(); ++h) {
    EXPECT_EQ(a.edges[h].v, b.edges[h].v);
    // Coordinates are looked up through each corner's index t, so the two meshes may number or
    // share their texVertices differently as long as each corner ends up with the same pair.
    const TMeshTexVertex ta = a.texVertices[a.edges[h].t], tb = b.texVertices[b.edges[h].t];
    EXPECT_FLOAT_EQ(ta.tx, tb.tx);
    EXPECT_FLOAT_EQ(ta.ty, tb.ty);
  }
  EXPECT_EQ(a.groupingTris, b.groupingTris);
  EXPECT_EQ(a.scannerDir, b.scannerDir);
}

// Both encodings are checked against the one source mesh and not against each other, so an error
// common to both would still show.
TEST(PlyFile, RoundTripKeepsEverythingInBothEncodings)
{
  ScratchFolder dir;
  TMeshSurface cube;
  BuildDecoratedCube(cube);
  for (bool binary : {true, false}) {
    SCOPED_TRACE(binary);
    const std::string f = dir.Path(binary ? "b.ply" : "a.ply");
    ASSERT_EQ(cube.SaveToPLYFile(f, binary, true, true, true, true, true, true, 10), 0);
    TMeshSurface back;
    const TReturnStruct r = back.LoadFromFile(f, nullptr, true);
    ASSERT_EQ(r.returnType, rtOK) << r.title;
    ExpectSameDecoration(cube, back);
    EXPECT_TRUE(back.ambientOcclusion());
  }
}

// Pins the bytes of each binary record, so that a property added, dropped or given another type
// changes a total even when the reader still understands the file.
TEST(PlyFile, BinaryRecordSizes)
{
  ScratchFolder dir;
  TMeshSurface cube;
  BuildDecoratedCube(cube);
  const std::string all = dir.Path("all.ply"), none = dir.Path("none.ply");
  ASSERT_EQ(cube.SaveToPLYFile(all, true, true, true, true, true, true, true, 10), 0);
  ASSERT_EQ(cube.SaveToPLYFile(none, true, false, false, false, false, false, false, 10), 0);
  const std::string a = FileBytes(all), n = FileBytes(none);
  // The header is text of varying length, so the body is measured from behind "end_header\n",
  // which is 11 characters long.
  const size_t headA = a.find("end_header\n") + 11, headN = n.find("end_header\n") + 11;
  // A full vertex takes 32 bytes: 12 for the position, 12 for the normal, 3 for the colour, 1 for
  // the occlusion and 4 for the attribute. A full face takes 39: a count byte, 12 for the corners,
  // 1 for the group, then a count byte and 24 for six texture values. With the 12 bytes of the
  // scanner direction the body is 256 + 468 + 12 = 736.
  EXPECT_EQ(a.size() - headA, 8 * 32 + 12 * 39 + 12u);
  // The bare vertex is three floats and the bare face a count byte with three indices: 96 + 156 +
  // 12 = 264.
  EXPECT_EQ(n.size() - headN, 8 * 12 + 12 * 13 + 12u);  // the scanner direction is still written
}

// The scaling comment is the unit argument divided by 10, in millimetres: 10 gives 1, 254 gives
// 25.4 and 1 gives 0.1.
TEST(PlyFile, AsciiNumbersAndUnits)
{
  ScratchFolder dir;
  TMeshSurface m;
  BuildTetrahedron(m);
  m.vertices[1].x = 254;
  const std::string mm = dir.Path("mm.ply"), inch = dir.Path("in.ply");
  ASSERT_EQ(m.SaveToPLYFile(mm, false, false, false, false, false, false, false, 10), 0);
  ASSERT_EQ(m.SaveToPLYFile(inch, false, false, false, false, false, false, false, 254), 0);
  EXPECT_NE(FileBytes(mm).find("comment scaling 1\n"), std::string::npos);
  // The newlines at both ends make this the whole vertex line, so an extra property or a different
  // number of digits would not match. The trailing 4 comes from the multiplier, a Single slightly
  // above 0.1.
  EXPECT_NE(FileBytes(mm).find("\n25.4000004 0 0\n"), std::string::npos);
  EXPECT_NE(FileBytes(inch).find("comment scaling 25.4\n"), std::string::npos);
  TMeshSurface back;
  ASSERT_EQ(back.LoadFromFile(inch, nullptr, true).returnType, rtOK);
  // In the inch file this coordinate is about 1; the load applies the scaling 25.4 and then 10
  // units per millimetre, which brings back 254.
  EXPECT_FLOAT_EQ(back.vertices[1].x, 254);
  // Tenths of a millimetre; in binary the product rounds to the Single 25.4.
  const std::string tenths = dir.Path("tenths.ply"), bin = dir.Path("bin.ply");
  ASSERT_EQ(m.SaveToPLYFile(tenths, false, false, false, false, false, false, false, 1), 0);
  EXPECT_NE(FileBytes(tenths).find("comment scaling 0.1\n"), std::string::npos);
  ASSERT_EQ(m.SaveToPLYFile(bin, true, false, false, false, false, false, false, 10), 0);
  const std::string body = FileBytes(bin).substr(FileBytes(bin).find("end_header\n") + 11);
  float x = 0;
  // With all options off a vertex is three floats, so the x of the second one starts at byte 12.
  // The bytes are copied because a float read through a cast pointer would break the aliasing
  // rules.
  std::memcpy(&x, body.data() + 12, sizeof x);
  // Compared exactly, since a tolerance would also accept the neighbouring Singles and hide a
  // change in the rounding.
  EXPECT_EQ(x, 25.4f);
}

TEST(PlyFile, AsciiLinesAndWhatTheMeshLacksIsLeftOut)
{
  // No group but 0 and no scanner direction: neither is announced, asked for or not. A
  // NaN attribute is written as NaN; a textured face lists its six corner coordinates.
  ScratchFolder dir;
  TMeshSurface m;
  BuildTetrahedron(m);
  // Multiples of 0.25 are exact in binary, so the expected text has no rounding digits in this
  // column.
  for (size_t i = 0; i < 4; ++i) m.vertices[i].attr = 0.25f * float(i);
  m.vertices[2].attr = std::numeric_limits<float>::quiet_NaN();
  m.texVertices = {{0, 0}, {1, 0}, {0, 1}};
  // Corners take the three texture vertices in turn, so each face gets (0,0), (1,0), (0,1),
  // written as "6 0 0 1 0 0 1".
  for (size_t h = 0; h < m.edges.size(); ++h) m.edges[h].t = int32_t(h % 3);
  const std::string f = dir.Path("t.ply");
  ASSERT_EQ(m.SaveToPLYFile(f, false, false, false, true, true, false, true, 10), 0);
  const std::string text = FileBytes(f);
  EXPECT_EQ(text.find("property uchar group"), std::string::npos);
  EXPECT_EQ(text.find("scannerdir"), std::string::npos);
  EXPECT_NE(text.find("end_header\n0 0 0 0\n"), std::string::npos);
  // One string spans the last three vertex lines and the first face line, so it also proves that
  // the faces follow the vertices with nothing in between. The search starts at the newline before
  // vertex 1, whose x of one model unit is 0.1 mm.
  EXPECT_NE(text.find("\n0.100000001 0 0 0.25\n0 0.100000001 0 NaN\n0 0 0.100000001 0.75\n"
                      "3 0 2 1 6 0 0 1 0 0 1\n"),
            std::string::npos);
  EXPECT_EQ(text.back(), '\n');
}

TEST(PlyFile, WithoutScalingTheDefaultUnitIsAssumedAndNamed)
{
  ScratchFolder dir;
  const std::string f = dir.Write(
      "t.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
               "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
               "end_header\n1 0 0\n0 1 0\n0 0 1\n3 0 1 2\n");
  TMeshSurface m;
  const TReturnStruct r = m.LoadFromFile(f, nullptr, true);
  // A missing unit is a warning and not a failure: the mesh is loaded all the same, and the title
  // tells the user which unit was taken.
  EXPECT_EQ(r.returnType, rtWarning);
  EXPECT_EQ(r.errorCode, ECW_NoMeshUnits);
  EXPECT_NE(r.title.find("\"mm\""), std::string::npos);
  // The file's 1 is read as 1 mm, which is 10 model units.
  EXPECT_FLOAT_EQ(m.vertices[0].x, 10);
}

// Mixes what other programs may write: colours as float, int and double, an element with a list
// the mesh has no use for, a blank line among the vertices, and a quad.
TEST(PlyFile, ColoursTypesAndPolygons)
{
  ScratchFolder dir;
  const std::string f = dir.Write(
      "c.ply",
      "ply\nformat ascii 1.0\ncomment scaling 1\nelement vertex 4\nproperty float x\n"
      "property float y\nproperty float z\nproperty float red\nproperty int green\n"
      "property double blue\nelement camera 1\nproperty float fov\nproperty list uchar int ids\n"
      "element face 1\nproperty list uchar int vertex_indices\nproperty uchar group\n"
      "end_header\n0 0 0 0.5 300 -0.2\n1 0 0 0.9 0 0.3\n\n1 1 0 0 0 0\n0 1 0 0 0 0\n"
      "35 2 7 8\n4 0 1 2 3 5\n");
  TMeshSurface m;
  // Only a fatal result would leave nothing to check, so a warning is let through here.
  ASSERT_NE(m.LoadFromFile(f, nullptr, true).returnType, rtFatal);
  // Colours of a floating type are fractions and are multiplied by 255, while integers are taken
  // as they are. Both are then limited to 0..255, so green 300 becomes 255 and blue -0.2 becomes
  // 0.
  EXPECT_EQ(m.vertices[0].r, 128);  // 127.5 rounds to even
  EXPECT_EQ(m.vertices[0].g, 255);
  EXPECT_EQ(m.vertices[0].b, 0);
  // Text numbers keep their precision: 0.9 and 0.3 times 255 are 229.5 and 76.5, even 230
  // and 76 (as Singles they would round the other way).
  EXPECT_EQ(m.vertices[1].r, 230);
  EXPECT_EQ(m.vertices[1].b, 76);
  // The quad 0 1 2 3 is split as a fan around its first corner into 0 1 2 and 0 2 3. The camera
  // line "35 2 7 8" must be consumed as one number and a list of two, or the face would be read
  // from the wrong place.
  ASSERT_EQ(m.edges.size(), 6u);
  const int32_t expect[6] = {0, 1, 2, 0, 2, 3};
  for (size_t h = 0; h < 6; ++h) EXPECT_EQ(m.edges[h].v, expect[h]);
  // The one group value of the quad goes to both triangles made from it, because groupingTris
  // holds one byte per triangle.
  EXPECT_EQ(m.groupingTris, (T1DByteVector{5, 5}));
}

// Items the mesh does not use are read past: a property of an unknown type name ("Float"),
// an element of count 0, a camera element; a scanner direction is taken unscaled; a group
// written before the corners sets no group byte; six texture values give each corner a pair;
// a lower-case texture comment names its picture in the file's folder.
TEST(PlyFile, HeaderRulesAndItemsTheMeshReadsPast)
{
  ScratchFolder dir;
  Bitmap skin(2, 2);
  // The header names the picture without a folder, so it has to lie beside the PLY file to be
  // found.
  skin.SaveToFile(dir.Path("skin.png"), ImageFileFormat::PNG);
  const std::string f = dir.Write(
      "h.ply",
      "ply\nformat ascii 1.0\ncomment scaling 1\ncomment texturefile skin.png\n"
      "element vertex 3\nproperty float x\nproperty Float y\nproperty float y\nproperty float z\n"
      "property float quality\nelement empty 0\nproperty float x\n"
      "element camera 1\nproperty float x\n"
      "element face 1\nproperty uchar group\nproperty list uchar int vertex_indices\n"
      "property list uchar float texcoord\nelement scannerdir 1\nproperty float x\n"
      "property float y\nproperty float z\nend_header\n"
      "0 9 0 0 NaN\n1 9 0 0 2.5\n0 9 1 0 x\n7\n4 3 0 1 2 6 0.1 0.2 0.3 0.4 0.5 0.6\n0 0 -1\n");
  TMeshSurface m;
  const TReturnStruct r = m.LoadFromFile(f, nullptr, true);
  ASSERT_EQ(r.returnType, rtOK) << r.title;
  EXPECT_FLOAT_EQ(m.vertices[2].y, 10);  // the "Float" column took its token and was dropped
  EXPECT_TRUE(std::isnan(m.vertices[0].attr));
  EXPECT_FLOAT_EQ(m.vertices[1].attr, 2.5f);
  // The token "x" is accepted as a missing attribute and becomes NaN. In a coordinate the same
  // token refuses the file, as DamagedFilesFailWholeAndLeaveNoMesh shows.
  EXPECT_TRUE(std::isnan(m.vertices[2].attr));
  // The face line starts with group 4, before its corner list, and the triangle still has group 0.
  EXPECT_EQ(m.groupingTris, (T1DByteVector{0}));
  // A direction has no unit; scaled like a position it would be -10.
  EXPECT_FLOAT_EQ(m.scannerDir[2], -1);
  const float uv[3][2] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
  for (size_t h = 0; h < 3; ++h) {
    EXPECT_FLOAT_EQ(m.texVertices[m.edges[h].t].tx, uv[h][0]);
    EXPECT_FLOAT_EQ(m.texVertices[m.edges[h].t].ty, uv[h][1]);
  }
  EXPECT_TRUE(m.HasTexture());
}

// The same triangle in both byte orders, with an int16 coordinate.
std::string BinaryTriangle(bool big)
{
  std::string s = std::string("ply\nformat ") + (big ? "binary_big_endian" : "binary_little_endian") +
                  " 1.0\ncomment scaling 1\nelement vertex 3\nproperty short x\nproperty float y\n"
                  "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";
  // Reverses one value at a time, so each call must pass a single number: two floats in one call
  // would also swap places. The bytes start in the machine's order, taken here to be little
  // endian.
  auto put = [&](const void* p, size_t n) {
    std::string raw(static_cast<const char*>(p), n);
    if (big) std::reverse(raw.begin(), raw.end());
    s += raw;
  };
  const int16_t xs[3] = {-2, 3, 0};
  const float ys[3] = {0, 0, 1.5f};
  for (int i = 0; i < 3; ++i) {
    put(&xs[i], 2);
    put(&ys[i], 4);
    // The same number serves as y and z, giving the corners (-2, 0, 0), (3, 0, 0) and (0, 1.5,
    // 1.5).
    put(&ys[i], 4);
  }
  // The list count is a single byte, the same in both byte orders, so it needs no put.
  s += char(3);
  for (int32_t v = 0; v < 3; ++v) put(&v, 4);
  return s;
}

TEST(PlyFile, BigAndLittleEndianGiveTheSameMesh)
{
  ScratchFolder dir;
  TMeshSurface big, little;
  ASSERT_EQ(big.LoadFromFile(dir.Write("big.ply", BinaryTriangle(true)), nullptr, true).returnType, rtOK);
  ASSERT_EQ(little.LoadFromFile(dir.Write("le.ply", BinaryTriangle(false)), nullptr, true).returnType, rtOK);
  EXPECT_FLOAT_EQ(big.vertices[0].x, -20);
  EXPECT_FLOAT_EQ(big.vertices[2].z, 15);
  // Comparing bytes covers every field, normals included, and lets the NaN attributes of a file
  // without that property match, which == would not.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(&big.vertices[i], &little.vertices[i], sizeof(TMeshVertex)), 0);
}

TEST(PlyFile, ShortOfMemoryTheFileIsWrittenInChunksOrLeftAsItWas)
{
  // Every allocation of a save fails in turn: the save still writes the whole file when
  // the one buffer of it cannot be had, and any save that fails leaves the old file.
  ScratchFolder dir;
  TMeshSurface cube;
  BuildDecoratedCube(cube);
  for (bool binary : {true, false}) {
    SCOPED_TRACE(binary);
    const std::string f = dir.Write(binary ? "b.ply" : "a.ply", "old");
    int32_t result = 0;
    int savedShortOfMemory = 0;
    RunWithEachAllocationFailing(
        [&] { result = cube.SaveToPLYFile(f, binary, true, true, true, true, true, true, 10); },
        [&](bool failed) {
          // The folder is counted to catch temporary files left behind by a save. The binary pass
          // runs first and sees one file; the text pass also finds b.ply and expects two.
          EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("")),
                                  std::filesystem::directory_iterator()),
                    binary ? 1 : 2);
          if (result != 0) {
            // A save may fail only in a run in which an allocation was refused.
            EXPECT_TRUE(failed);
            EXPECT_EQ(FileBytes(f), "old");
            return;
          }
          savedShortOfMemory += failed;
          TMeshSurface back;
          ASSERT_EQ(back.LoadFromFile(f, nullptr, true).returnType, rtOK);
          ExpectSameDecoration(cube, back);
          // Puts the old content back, so that the next run can tell an untouched file from one
          // written by this run.
          std::ofstream(f, std::ios::binary | std::ios::trunc) << "old";
        });
    // At least one run must have lost an allocation and saved all the same; otherwise the path
    // that writes in chunks was not reached.
    EXPECT_GT(savedShortOfMemory, 0);
  }
}

TEST(PlyFile, DamagedFilesFailWholeAndLeaveNoMesh)
{
  // TriangleHeader ends after the vertex properties, so each case can append this face element, a
  // changed one or none.
  const std::string face = "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
  const std::string body = "0 0 0\n1 0 0\n0 1 0\n";
  std::string shortBinary = BinaryTriangle(false);
  // Without its last byte the body ends inside the third corner index.
  shortBinary.resize(shortBinary.size() - 1);
  // Some cases turn on a limit. A face may have four corners at most, so the pentagon is refused
  // although its indices are valid. A thousand binary faces need at least 13 bytes each, 13000 in
  // all, and 4000 are there.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"index equal to the vertex count", TriangleHeader + face + body + "3 0 1 3\n"},
      {"negative index", TriangleHeader + face + body + "3 0 -1 2\n"},
      {"two corners", TriangleHeader + face + body + "2 0 1\n"},
      {"pentagon beyond the room of two triangles", TriangleHeader + face + body + "5 0 1 2 1 0\n"},
      {"missing token", TriangleHeader + face + body + "3 0 1\n"},
      {"not a number", TriangleHeader + face + "0 0 x\n1 0 0\n0 1 0\n3 0 1 2\n"},
      {"missing item line", TriangleHeader + face + body},
      {"line beyond the items", TriangleHeader + face + body + "3 0 1 2\n3 0 1 2\n"},
      {"no end_header", TriangleHeader + "element face 1\nproperty list uchar int vertex_indices\n" + body},
      {"no format", "ply\nelement vertex 3\nproperty float x\nend_header\n1\n2\n3\n"},
      {"short binary body", shortBinary},
      {"count beyond the file", "ply\nformat binary_little_endian 1.0\nelement vertex 2000000000\n"
                                "property float x\nproperty float y\nproperty float z\nend_header\n\x01\x02"},
      {"face count beyond the file", TriangleHeader + "element face 900000000\n"
                                     "property list uchar int vertex_indices\nend_header\n" + body + "3 0 1 2\n"},
      {"binary faces too short for three corners each",
       "ply\nformat binary_little_endian 1.0\nelement face 1000\nproperty list uchar int vertex_indices\n"
       "end_header\n" + std::string(4000, '\x03')},
      {"not ply", "plx\nformat ascii 1.0\n"},
      {"only vertices", TriangleHeader + "end_header\n" + body},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMeshSurface m;
    // The record starts with a cube, so the empty arrays below show that a failed load clears the
    // old mesh and does not just leave it standing.
    BuildCube(m);
    const TReturnStruct r = m.LoadFromFile(dir.Write("bad.ply", c.text), nullptr, true);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.edges.empty());
  }
}

// Loads a full file and then a bare one into the same record; colours, attributes, texture
// coordinates and groups of the first must not shine through.
TEST(PlyFile, ReloadStartsFromAFreshRecord)
{
  ScratchFolder dir;
  TMeshSurface cube;
  BuildDecoratedCube(cube);
  const std::string decorated = dir.Path("d.ply"), plain = dir.Path("p.ply");
  ASSERT_EQ(cube.SaveToPLYFile(decorated, true, true, true, true, true, true, true, 10), 0);
  // The direction is written whenever the mesh has one, whatever the options, so it must be zeroed
  // to get a file without it.
  cube.scannerDir = {0, 0, 0};
  ASSERT_EQ(cube.SaveToPLYFile(plain, true, false, false, false, false, false, false, 10), 0);
  TMeshSurface m;
  ASSERT_EQ(m.LoadFromFile(decorated, nullptr, true).returnType, rtOK);
  // A copy is needed because the next load replaces m.vertices.
  const TMeshVertexArray decoratedVertices = m.vertices;
  ASSERT_EQ(m.LoadFromFile(plain, nullptr, true).returnType, rtOK);
  // The occlusion baked for the same positions is kept (the plain file has none).
  ASSERT_EQ(m.vertices.size(), decoratedVertices.size());
  EXPECT_FALSE(m.needsAmbientRecalc);
  for (size_t i = 0; i < m.vertices.size(); ++i) EXPECT_EQ(m.vertices[i].ao, decoratedVertices[i].ao);
  for (const TMeshVertex& v : m.vertices) {
    // The bytes are added as ints, so the sum cannot wrap round and is 0 only if all three colours
    // are 0.
    EXPECT_EQ(v.r + v.g + v.b, 0);
    EXPECT_TRUE(std::isnan(v.attr));
  }
  // An untextured mesh keeps one texture vertex, so that index 0 in each corner stays valid.
  EXPECT_EQ(m.texVertices.size(), 1u);
  for (const TMeshEdge& e : m.edges) EXPECT_EQ(e.t, 0);
  for (uint8_t g : m.groupingTris) EXPECT_EQ(g, 0);
}

}  // namespace
