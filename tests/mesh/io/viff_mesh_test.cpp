// Depth images as grid meshes: the split diagonal, the zero and edge-length filters, the
// depth unit and the dialog's cancel.

#include <gtest/gtest.h>

#include "image/formats/viff_image.h"
#include "mesh/io/mesh_io_support.h"
#include "mesh/io/viff_mesh.h"

namespace {

// A 16-bit depth image with pixels of 1 mm (10 model units).
std::string DepthImage(int32_t w, int32_t h, const std::vector<uint16_t>& samples)
{
  TViffImage image;
  image.DataStorageType = 2;
  image.BitsPerSample = 16;
  MemoryStream raw(std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2));
  image.BuildStream(raw, w, h);
  return image.theStream.Bytes();
}

class ViffMesh : public ::testing::Test {
protected:
  void TearDown() override
  {
    AskVIFFMeshLoadOptions = nullptr;
    VIFFLoadChoices = {};
  }
  ScratchFolder dir;
};

TEST_F(ViffMesh, FlatImageGivesTwoTrianglesPerCell)
{
  TMeshSurface m;
  const std::string f = dir.Write("flat.xv", DepthImage(3, 3, std::vector<uint16_t>(9, 5000)));
  ASSERT_EQ(m.LoadFromFile(f, nullptr, true).returnType, rtOK);
  EXPECT_EQ(m.TriangleCount(), 8);
  EXPECT_EQ(m.vertices.size(), 9u);
  for (const TMeshVertex& v : m.vertices) EXPECT_FLOAT_EQ(v.z, 50);
  // Split from (0, 0) to (1, 1): the first triangle is (1,0), (1,1), (0,0).
  EXPECT_FLOAT_EQ(m.vertices[m.edges[0].v].x, 10);
  EXPECT_FLOAT_EQ(m.vertices[m.edges[1].v].y, 10);
  EXPECT_FLOAT_EQ(m.vertices[m.edges[2].v].x, 0);
  for (const TMeshVertex& v : m.vertices) EXPECT_GT(v.nz, 0.99f);  // wound towards +z
}

TEST_F(ViffMesh, DiagonalAndFilters)
{
  // One cell rising steeply from (0,0) to (1,1): split along the other diagonal.
  TMeshSurface steep;
  ASSERT_EQ(steep.LoadFromFile(dir.Write("s.viff", DepthImage(2, 2, {1000, 1100, 1100, 3000})), nullptr, true)
                .returnType,
            rtOK);
  ASSERT_EQ(steep.TriangleCount(), 2);
  EXPECT_FLOAT_EQ(steep.vertices[steep.edges[0].v].z, 10);  // the first corner is (0, 0)
  EXPECT_FLOAT_EQ(steep.vertices[steep.edges[1].v].x, 10);

  // A zero corner in the first triangle drops the whole cell.
  TMeshSurface zero;
  EXPECT_EQ(zero.LoadFromFile(dir.Write("z.viff", DepthImage(2, 2, {0, 1000, 1000, 1000})), nullptr, true)
                .returnType,
            rtFatal);
  VIFFLoadChoices.skipZero = false;
  ASSERT_EQ(zero.LoadFromFile(dir.Path("z.viff"), nullptr, true).returnType, rtOK);
  EXPECT_EQ(zero.TriangleCount(), 2);

  // A step of 50 model units across 10-unit pixels exceeds four grid steps: nothing built.
  TMeshSurface step;
  EXPECT_EQ(step.LoadFromFile(dir.Write("t.viff", DepthImage(2, 2, {1000, 6000, 1000, 6000})), nullptr, true)
                .returnType,
            rtFatal);
  VIFFLoadChoices.thresholdOn = false;
  VIFFLoadChoices.depthUnitsPerMm = 0;  // not usable: 1000
  ASSERT_EQ(step.LoadFromFile(dir.Path("t.viff"), nullptr, true).returnType, rtOK);
  EXPECT_EQ(step.TriangleCount(), 2);
}

// Vertices are numbered as the triangles first use them, each triangle making its missing
// corners in its own order. A 3 x 2 image, depth 10 but 20 at (2, 1): the first cell is
// split from (0, 0) to (1, 1), the second, rising to (2, 1), from (2, 0) to (1, 1).
// Worked by hand: (0,0) 0, (1,0) 1, (1,1) 2, (0,1) 3, (2,0) 4, (2,1) 5.
TEST_F(ViffMesh, VerticesAreNumberedInTheOrderTheTrianglesMakeThem)
{
  TMeshSurface m;
  const std::string f =
      dir.Write("order.viff", DepthImage(3, 2, {1000, 1000, 1000, 1000, 1000, 2000}));
  ASSERT_EQ(m.LoadFromFile(f, nullptr, true).returnType, rtOK);
  const int32_t corners[12] = {1, 2, 0, 2, 3, 0, 1, 4, 2, 5, 2, 4};
  ASSERT_EQ(m.edges.size(), 12u);
  for (size_t h = 0; h < 12; ++h) EXPECT_EQ(m.edges[h].v, corners[h]) << h;
  const float xyz[6][3] = {{0, 0, 10},  {10, 0, 10}, {10, 10, 10},
                           {0, 10, 10}, {20, 0, 10}, {20, 10, 20}};
  ASSERT_EQ(m.vertices.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(m.vertices[i].x, xyz[i][0]) << i;
    EXPECT_FLOAT_EQ(m.vertices[i].y, xyz[i][1]) << i;
    EXPECT_FLOAT_EQ(m.vertices[i].z, xyz[i][2]) << i;
  }
}

// No cell of four pixels, or only zero depths skipped: no triangle and a failed load.
TEST_F(ViffMesh, ImagesWithoutACellOrWithOnlyZerosLoadNothing)
{
  struct Case {
    int32_t w, h;
    uint16_t depth;
  };
  for (const Case& c : {Case{1, 4, 1000}, Case{4, 1, 1000}, Case{3, 3, 0}}) {
    TMeshSurface m;
    const std::string f = dir.Write(
        "c.viff", DepthImage(c.w, c.h, std::vector<uint16_t>(size_t(c.w * c.h), c.depth)));
    const TReturnStruct r = m.LoadFromFile(f, nullptr, true);
    EXPECT_EQ(r.returnType, rtFatal) << c.w << " x " << c.h;
    EXPECT_EQ(r.errorCode, EC_FileLoadError) << c.w << " x " << c.h;
    EXPECT_EQ(m.TriangleCount(), 0);
  }
}

TEST_F(ViffMesh, DialogCancelAndDepthUnit)
{
  const std::string f = dir.Write("flat.viff", DepthImage(2, 2, std::vector<uint16_t>(4, 500)));
  AskVIFFMeshLoadOptions = [](TVIFFLoadChoices&) { return false; };
  TMeshSurface m;
  EXPECT_EQ(m.LoadFromFile(f, nullptr, true).errorCode, EC_UserCancelled);
  AskVIFFMeshLoadOptions = [](TVIFFLoadChoices& o) {
    o.depthUnitsPerMm = 100;
    return true;
  };
  ASSERT_EQ(m.LoadFromFile(f, nullptr, true).returnType, rtOK);
  EXPECT_FLOAT_EQ(m.vertices[0].z, 50);  // 500 / 100 mm
  EXPECT_EQ(VIFFLoadChoices.depthUnitsPerMm, 100);  // kept for the next use
}

}  // namespace
