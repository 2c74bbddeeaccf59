// Textures: pictures stored bottom up in powers of two, written beside PLY and OBJ files
// and read back through them; names that lead outside the file's folder and pictures
// that do not load are reported; sampling at u = 1 stays on its row.

#include <array>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "mesh/io/mesh_io_support.h"
#include "framework/files/streams.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/support/mesh_fixtures.h"
#include "platform/bitmap.h"

namespace {

// A 3 x 2 picture: top row red, green, blue; bottom row half-transparent grey, white, black.
void WritePicture(const std::string& file)
{
  Bitmap b(3, 2);
  const uint32_t px[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80808080u, 0xFFFFFFFFu, 0xFF000000u};
  for (int i = 0; i < 6; ++i) b.SetPixel(i % 3, i / 3, px[i]);
  b.SaveToFile(file, ImageFileFormat::PNG);
}

uint32_t StoredPixel(const TMeshSurface& m, int col, int row)
{
  const uint8_t* p = m.texPixelsMS->Memory() + (size_t(row) * m.texWidth + col) * 4;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TEST(MeshTexture, StoredBottomUpInPowersOfTwo)
{
  ScratchFolder dir;
  WritePicture(dir.Path("skin.png"));
  TMeshSurface m;
  ASSERT_EQ(m.LoadTexture(dir.Path("skin.png")), 0);
  EXPECT_EQ(m.texWidth, 4);
  EXPECT_EQ(m.texHeight, 2);
  EXPECT_EQ(StoredPixel(m, 0, 0), 0x80808080u);  // the bottom row comes first
  EXPECT_EQ(StoredPixel(m, 3, 1), 0xFF0000FFu);
  EXPECT_EQ(m.texFileName, dir.Path("skin.png"));
  EXPECT_EQ(m.LoadTexture(dir.Write("bad.png", "not a picture")), -1);
  EXPECT_EQ(m.LoadTexture(dir.Path("skin.tga")), -1);
  EXPECT_EQ(m.texWidth, 4);
}

// A JPEG whose frame names its components R, G and B holds them without the colour
// transform; its colours come out as stored, red staying red.
TEST(MeshTexture, AJpegOfRgbComponentsKeepsItsColours)
{
  TMeshSurface m;
  ASSERT_EQ(m.LoadTexture(std::string(MORVANE_TEST_DATA) + "/mesh/texture/rgb_components_red_blue.jpg"), 0);
  ASSERT_EQ(m.texWidth, 2);
  const uint32_t red = StoredPixel(m, 0, 0), blue = StoredPixel(m, 1, 0);
  EXPECT_GT(red >> 16 & 0xFF, 200u) << std::hex << red;
  EXPECT_LT(red & 0xFF, 60u) << std::hex << red;
  EXPECT_GT(blue & 0xFF, 200u) << std::hex << blue;
  EXPECT_LT(blue >> 16 & 0xFF, 60u) << std::hex << blue;
}

TEST(MeshTexture, TravelsWithPlyAndObjFiles)
{
  ScratchFolder dir;
  WritePicture(dir.Path("skin.png"));
  TMeshSurface cube;
  BuildDecoratedCube(cube);
  ASSERT_EQ(cube.LoadTexture(dir.Path("skin.png")), 0);
  cube.groupingTris.assign(cube.groupingTris.size(), 0);  // OBJ faces keep their order
  std::filesystem::create_directories(dir.Path("out"));
  const std::string ply = dir.Path("out/my head.ply"), obj = dir.Path("out/skull model.obj");
  ASSERT_EQ(cube.SaveToPLYFile(ply, true, true, true, true, true, true, true, 10), 0);
  ASSERT_EQ(cube.SaveToOBJFile(obj, false, true, false, false, false), 0);
  EXPECT_NE(FileBytes(ply).find("comment TextureFile my_head.png\n"), std::string::npos);
  EXPECT_NE(FileBytes(obj).find("mtllib skull_model.mtl\r\n"), std::string::npos);
  EXPECT_NE(FileBytes(dir.Path("out/skull_model.mtl")).find("map_Kd skull_model.png\r\n"), std::string::npos);
  for (const std::string& f : {ply, obj}) {
    SCOPED_TRACE(f);
    TMeshSurface back;
    ASSERT_NE(back.LoadFromFile(f, nullptr, true).returnType, rtFatal);
    ASSERT_TRUE(back.HasTexture());
    EXPECT_EQ(back.texPixelsMS->Bytes(), cube.texPixelsMS->Bytes());
    for (size_t h = 0; h < cube.edges.size(); ++h) {
      EXPECT_NEAR(back.texVertices[back.edges[h].t].tx, cube.texVertices[cube.edges[h].t].tx, 1e-6);
      EXPECT_NEAR(back.texVertices[back.edges[h].t].ty, cube.texVertices[cube.edges[h].t].ty, 1e-6);
    }
  }
}

TEST(MeshTexture, NamesOutsideTheFolderAndBadPicturesAreReported)
{
  ScratchFolder dir;
  std::filesystem::create_directories(dir.Path("in"));
  WritePicture(dir.Path("outside.png"));
  const std::string body =
      "element vertex 3\nproperty float x\nproperty float y\nproperty float z\nproperty float u\n"
      "property float v\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
      "0 0 0 0 0\n1 0 0 1 0\n0 1 0 0 1\n3 0 1 2\n";
  for (const std::string& name : {std::string("../outside.png"), dir.Path("outside.png"), std::string("missing.png")}) {
    SCOPED_TRACE(name);
    const std::string f =
        dir.Write("in/t.ply", "ply\nformat ascii 1.0\ncomment scaling 1\ncomment TextureFile " + name + "\n" + body);
    TMeshSurface m;
    const TReturnStruct r = m.LoadFromFile(f, nullptr, true);
    EXPECT_EQ(r.returnType, rtWarning);
    EXPECT_EQ(r.errorCode, ECW_TexLoadError);
    EXPECT_FALSE(m.HasTexture());
    EXPECT_EQ(m.edges.size(), 3u);
  }
  const std::string obj = dir.Write("in/t.obj", "mtllib ../t.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  dir.Write("t.mtl", "map_Kd outside.png\n");
  TMeshSurface m;
  const TReturnStruct r = m.LoadFromFile(obj, nullptr, true);
  EXPECT_EQ(r.returnType, rtWarning);
  EXPECT_EQ(r.errorCode, ECW_TexFileNameError);
  EXPECT_FALSE(m.HasTexture());
}

TEST(MeshTexture, SamplingAtTheRightEdgeStaysOnItsRow)
{
  ScratchFolder dir;
  WritePicture(dir.Path("skin.png"));
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, false);
  ASSERT_EQ(m.LoadTexture(dir.Path("skin.png")), 0);
  m.texClamp = true;
  m.texVertices = {{0, 0}, {1, 0}, {0.5f, 0.9f}};
  for (int32_t h = 0; h < 3; ++h) m.edges[size_t(h)].t = h;
  m.ConvertTexToVertexColors();
  EXPECT_EQ(m.vertices[0].r, 0x80);  // bottom left: grey
  EXPECT_EQ(m.vertices[1].r, 0);     // bottom right, u = 1: black, not the top row's red
  EXPECT_EQ(m.vertices[1].g, 0);
  EXPECT_EQ(m.vertices[2].g, 0xFF);  // top row, stored column round(0.5 x 4) = 2: green
}

// A 2 x 2 texture stored bottom up: red, green; then blue, white.
void SetFourColourTexture(TMeshSurface& m)
{
  const uint8_t px[16] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
  m.texPixelsMS = std::make_unique<MemoryStream>(std::string(reinterpret_cast<const char*>(px), 16));
  m.texWidth = m.texHeight = 2;
}

// Reflection mapping samples the pixel a vertex's normal faces in the view (right +x,
// up +y without a main view), the mesh's matrix turning the normal; a vertex of no
// triangle becomes black outside reflection mapping; the vertex colours are rebuilt.
TEST(MeshTexture, SamplingByNormalsAndOfUnusedVertices)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}}, false);
  SetFourColourTexture(m);
  m.texMapStyle = tmapReflect;
  const float normals[4][3] = {{-1, 0, 0}, {0, -1, 0}, {-0.8f, -0.6f, 0}, {0, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.vertices[size_t(i)].nx = normals[i][0];
    m.vertices[size_t(i)].ny = normals[i][1];
    m.vertices[size_t(i)].nz = normals[i][2];
  }
  const auto colour = [&](int i) {
    const TMeshVertex& v = m.vertices[size_t(i)];
    return std::array<int, 3>{v.r, v.g, v.b};
  };
  m.theMatrix = MatrixIdentity4x4D();
  m.SetRenderUpdate(nruNo);
  m.ConvertTexToVertexColors();
  EXPECT_NE(m.needRenderUpdate() & RenderUpdateBit(nruVertexColors), 0u);
  // Column round((n.side / 2 + 0.5) x 2), row likewise with up, each kept inside.
  EXPECT_EQ(colour(0), (std::array<int, 3>{0, 0, 255}));  // column 0, row 1: blue
  EXPECT_EQ(colour(1), (std::array<int, 3>{0, 255, 0}));  // column 1, row 0: green
  EXPECT_EQ(colour(2), (std::array<int, 3>{255, 0, 0}));  // column 0, row 0: red
  EXPECT_EQ(colour(3), (std::array<int, 3>{255, 255, 255}));  // facing the view: white

  // Turned a quarter about z (mesh x to world y), the normal -y faces the view's right.
  m.theMatrix = MatrixIdentity4x4D();
  m.theMatrix[0] = 0, m.theMatrix[1] = 1;  // row 0: mesh x goes to world y
  m.theMatrix[4] = -1, m.theMatrix[5] = 0;  // row 1: mesh y goes to world -x
  m.ConvertTexToVertexColors();
  EXPECT_EQ(colour(1), (std::array<int, 3>{255, 255, 255}));

  m.texMapStyle = tmapUV;
  m.vertices[3].r = 10;
  m.ConvertTexToVertexColors();
  EXPECT_EQ(colour(3), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
