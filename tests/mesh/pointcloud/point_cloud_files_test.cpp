// Point-cloud files: loading by extension, the PLY, OBJ, ASC, OPM and TR0 readers, the
// OBJ writer with its units and spheres; a failed load leaves an empty cloud and a
// reload starts from an empty one.

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "mesh/io/mesh_file_common.h"
#include "mesh/io/mesh_io_support.h"
#include "mesh/pointcloud/point_cloud.h"
#include "mesh/support/mesh_fixtures.h"
#include "render/lookup_tables.h"

namespace {

template <class T>
void Append(std::string& s, T v)
{
  s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string BinaryPlyWithFace()
{
  std::string s =
      "ply\nformat binary_little_endian 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
      "property float z\nproperty uchar red\nproperty uchar green\nproperty uchar blue\n"
      "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
  for (float x : {1.0f, 2.0f}) {
    Append(s, x);
    Append(s, x + 10);
    Append(s, x + 20);
    for (uint8_t c : {uint8_t(200), uint8_t(0), uint8_t(7)}) Append(s, c);
  }
  Append(s, uint8_t(3));
  for (int32_t i : {0, 1, 1}) Append(s, i);
  return s;
}

TEST(PointCloudFiles, ExtensionsOfAnyCaseAndUnknownOnes)
{
  ScratchFolder dir;
  const std::string ply =
      "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
      "property float z\nend_header\n1 2 3\n";
  for (const char* name : {"a.ply", "b.PLY", "c.pLy"}) {
    TPointCloud c;
    EXPECT_EQ(c.LoadFromFile(dir.Write(name, ply), nullptr), 0) << name;
    ASSERT_EQ(c.vertices.size(), 1u);
    EXPECT_FLOAT_EQ(c.vertices[0].z, 30);  // millimetres by default
    EXPECT_FALSE(c.vertices[0].visible);
    EXPECT_FALSE(c.Dirty);
  }
  TPointCloud c;
  EXPECT_EQ(c.LoadFromFile(dir.Write("d.txt", "1 2 3\n"), nullptr), -1);
  EXPECT_EQ(c.LoadFromFile(dir.Path("missing.ply"), nullptr), -1);
  EXPECT_TRUE(c.vertices.empty());
}

TEST(PointCloudFiles, ObjPointsNormalsAndColours)
{
  ScratchFolder dir;
  RecordingServices console;
  TPointCloud c;
  ASSERT_EQ(
      c.LoadFromFile(dir.Write("n.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 2\nvn 0 3 0\nf 1 2 3\n"),
                     nullptr),
      0);
  ASSERT_EQ(c.vertices.size(), 3u);
  EXPECT_EQ(c.vertices[0].nz, 2);  // one normal is zero: none is normalised
  EXPECT_EQ(c.vertices[1].ny, 3);
  EXPECT_EQ(c.vertices[2].nx, 0);
  EXPECT_TRUE(c.vertices[2].visible);
  ASSERT_FALSE(console.lines.empty());
  EXPECT_EQ(console.lines.back(),
            "Point Cloud file does not specify units of measurement. \"mm\" were assumed.");

  ASSERT_EQ(c.LoadFromFile(dir.Write("c.obj",
                                     "v 1 2 3 1.0 0.5 0\nv 1 2 3 1 1 1 1\nv 1 2 3 1 1\nv 1 2 3 "
                                     "0.2\nvn 0 0 5\nvn 0 0 4\nvn 0 3 0\nvn 4 0 0\n"),
                           nullptr),
            0);
  ASSERT_EQ(c.vertices.size(), 4u);
  EXPECT_EQ(c.vertices[0].r, 255);
  EXPECT_EQ(c.vertices[0].g, 128);  // 127.5 rounds to even
  EXPECT_EQ(c.vertices[0].b, 0);
  EXPECT_EQ(c.vertices[1].b, 255);
  EXPECT_EQ(c.vertices[2].r, 0);  // four or five numbers give no colour
  EXPECT_EQ(c.vertices[3].r, 0);
  EXPECT_FLOAT_EQ(c.vertices[0].nz, 1);  // all normals set: scaled to unit length
  EXPECT_FLOAT_EQ(c.vertices[3].nx, 1);

  for (const char* bad : {"v 1 2\n", "v 1 2 x\n", "v 1 2 3\nvn 1 y 0\n", "v 1 2 inf\n"}) {
    EXPECT_EQ(c.LoadFromFile(dir.Write("bad.obj", bad), nullptr), -1) << bad;
    EXPECT_TRUE(c.vertices.empty()) << bad;
  }
}

TEST(PointCloudFiles, AscTakesTheLinesOfThreeNumbers)
{
  ScratchFolder dir;
  std::string text = "# points\n\n";
  for (int i = 0; i < 100; ++i) text += std::to_string(i) + "\t0.5 -1\n";
  text += "1 2 3 4\n";
  TPointCloud c;
  ASSERT_EQ(c.LoadFromFile(dir.Write("p.asc", text), nullptr), 0);
  ASSERT_EQ(c.vertices.size(), 100u);
  EXPECT_FLOAT_EQ(c.vertices[99].x, 990);
  EXPECT_FLOAT_EQ(c.vertices[99].z, -10);
  EXPECT_EQ(c.LoadFromFile(dir.Write("q.asc", "1 2 3\n1 b 3\n"), nullptr), -1);
  EXPECT_TRUE(c.vertices.empty());
}

// A point that is NaN, infinite or beyond a Single's range refuses the file.
TEST(PointCloudFiles, NonFinitePointsAreRefused)
{
  ScratchFolder dir;
  const std::string ply =
      "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
      "property float z\nend_header\n1 2 3\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"nan.asc", "1 2 3\n4 nan 6\n"},     {"huge.asc", "1 2 3\n4 5 1e39\n"},
      {"inf.obj", "v 1 2 3\nv inf 5 6\n"}, {"nan.ply", ply + "4 5 nan\n"},
      {"huge.ply", ply + "-1e39 5 6\n"},
  };
  for (const auto& c : cases) {
    TPointCloud cloud;
    EXPECT_EQ(cloud.LoadFromFile(dir.Write(c.name, c.text), nullptr), -1) << c.name;
    EXPECT_TRUE(cloud.vertices.empty()) << c.name;
  }
}

TEST(PointCloudFiles, PlyVerticesOnlyWithColoursAndQuality)
{
  ScratchFolder dir;
  TPointCloud c;
  ASSERT_EQ(c.LoadFromFile(dir.Write("b.ply", BinaryPlyWithFace()), nullptr), 0);
  ASSERT_EQ(c.vertices.size(), 2u);
  EXPECT_FLOAT_EQ(c.vertices[1].y, 120);
  EXPECT_EQ(c.vertices[1].r, 200);
  EXPECT_EQ(c.vertices[1].b, 7);
  EXPECT_TRUE(std::isnan(c.vertices[0].attr));

  const std::string head =
      "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\nproperty float "
      "z\n"
      "property float red\nproperty float green\nproperty float blue\nproperty float quality\n"
      "property float nx\nproperty float ny\nproperty float nz\nelement face 1\n"
      "property list uchar int vertex_indices\nend_header\n";
  const std::string body = "1 2 3 0.5 1 0 abc 0 0 2\n4 5 6 0 0 0 nan 3 0 0\n3 0 1 1\n";
  ASSERT_EQ(c.LoadFromFile(dir.Write("a.ply", head + body), nullptr), 0);
  EXPECT_EQ(c.vertices[0].r, 128);
  EXPECT_EQ(c.vertices[0].g, 255);
  EXPECT_TRUE(std::isnan(c.vertices[0].attr));
  EXPECT_TRUE(std::isnan(c.vertices[1].attr));
  EXPECT_FLOAT_EQ(c.vertices[0].nz, 1);  // normals read and scaled to unit length
  EXPECT_FLOAT_EQ(c.vertices[1].nx, 1);

  const struct {
    const char* what;
    std::string text;
  } failures[] = {
      {"a line after the last face", head + body + "7\n"},
      {"the file ends early", head + "1 2 3 0.5 1 0 1 0 0 2\n"},
      {"a short record", head + "1 2 3\n4 5 6 0 0 0 1 3 0 0\n3 0 1 1\n"},
      {"a huge count",
       "ply\nformat binary_little_endian 1.0\nelement vertex 2000000000\nproperty float "
       "x\nend_header\n"},
      {"a short binary body", BinaryPlyWithFace().substr(0, BinaryPlyWithFace().size() - 3)},
      {"no format", "ply\nelement vertex 1\nproperty float x\nend_header\n1\n"},
  };
  for (const auto& f : failures) {
    EXPECT_EQ(c.LoadFromFile(dir.Write("f.ply", f.text), nullptr), -1) << f.what;
    EXPECT_TRUE(c.vertices.empty()) << f.what;
  }
}

TEST(PointCloudFiles, ScanFilesInMillimetresWhateverTheDefaultUnit)
{
  ScratchFolder dir;
  std::string opm, tr0;
  for (int32_t n : {3, 1, 0}) Append(opm, n);
  for (int32_t n : {0, 3}) Append(tr0, n);
  for (int i = 0; i < 3; ++i) {
    const float p[6] = {float(i == 1), float(i == 2), 0.5f, 0, 0, 2};
    opm.append(reinterpret_cast<const char*>(p), 12);
    tr0.append(reinterpret_cast<const char*>(p), 24);
  }
  for (int32_t n : {0, 1, 2}) Append(opm, n);
  Append(tr0, int32_t(0));
  MeshDefaultUnits = 3;
  TPointCloud c;
  ASSERT_EQ(c.LoadFromFile(dir.Write("s.opm", opm), nullptr), 0);
  ASSERT_EQ(c.vertices.size(), 3u);
  EXPECT_FLOAT_EQ(c.vertices[1].x, 10);
  EXPECT_FLOAT_EQ(c.vertices[2].z, 5);
  EXPECT_TRUE(c.vertices[2].visible);
  ASSERT_EQ(c.LoadFromFile(dir.Write("s.tr0", tr0), nullptr), 0);
  ASSERT_EQ(c.vertices.size(), 3u);
  EXPECT_FLOAT_EQ(c.vertices[2].y, 10);
  EXPECT_FLOAT_EQ(c.vertices[2].nz, 2);  // TR0 normals are stored as read
  MeshDefaultUnits = 1;
  EXPECT_EQ(c.LoadFromFile(dir.Write("t.opm", opm.substr(0, 30)), nullptr), -1);
  EXPECT_TRUE(c.vertices.empty());
  EXPECT_EQ(c.LoadFromFile(dir.Write("t.tr0", tr0.substr(0, 50)), nullptr), -1);
}

TEST(PointCloudFiles, ReloadStartsFromAnEmptyCloud)
{
  ScratchFolder dir;
  TPointCloud c;
  ASSERT_EQ(c.LoadFromFile(dir.Write("c.obj", "v 1 1 1 1 0 0\nv 2 2 2 1 0 0\nvn 0 0 1\nvn 0 0 1\n"),
                           nullptr),
            0);
  ASSERT_EQ(c.LoadFromFile(dir.Write("p.obj", "v 1 1 1\nv 2 2 2\n"), nullptr), 0);
  EXPECT_EQ(c.vertices[0].r, 0);  // no stale colours or normals
  EXPECT_EQ(c.vertices[1].nz, 0);
}

TEST(PointCloudFiles, ObjWrittenInTheDefaultUnitReadsBackAtTheSameSize)
{
  ScratchFolder dir;
  MeshDefaultUnits = 2;  // cm
  TPointCloud c;
  ASSERT_EQ(c.LoadFromFile(dir.Write("cm.obj", "v 1 2 3\n"), nullptr), 0);
  EXPECT_FLOAT_EQ(c.vertices[0].y, 200);
  c.vertices[0].nz = 1;
  c.vertices[0].r = 255;
  c.vertices[0].g = 51;
  ASSERT_EQ(c.SaveToOBJFile(dir.Path("out.obj"), true, true), 0);
  EXPECT_EQ(FileBytes(dir.Path("out.obj")), "v 1 2 3 1 0.2 0\r\nvn 0 0 1\r\n");
  TPointCloud back;
  ASSERT_EQ(back.LoadFromFile(dir.Path("out.obj"), nullptr), 0);
  EXPECT_FLOAT_EQ(back.vertices[0].z, 300);
  EXPECT_EQ(back.vertices[0].g, 51);
  MeshDefaultUnits = 1;
  EXPECT_EQ(c.SaveToOBJFile(dir.Path("missing/out.obj"), true, true), -1);
}

TEST(PointCloudFiles, MarkersAreWrittenAsSpheresWithoutNormals)
{
  ScratchFolder dir;
  TPointCloud c;
  c.vertices.resize(2);
  c.vertices[0] = {0, 0, 1, 0, 0, 0, 0, false, 0, 0, 0};
  c.vertices[1] = {0, 0, 1, 0, 0, 0, 0, false, 100, 0, 0};
  c.useMarker = true;
  c.PtSize = 5;
  BuildSphereLevels();
  ASSERT_EQ(c.SaveToOBJFile(dir.Path("s.obj"), true, true), 0);
  const std::string text = FileBytes(dir.Path("s.obj"));
  EXPECT_EQ(text.find("vn"), std::string::npos);
  TMeshSurface m;
  ASSERT_NE(m.LoadFromFile(dir.Path("s.obj"), nullptr, true).returnType, rtFatal);
  ASSERT_EQ(m.vertices.size() % 2, 0u);
  const size_t half = m.vertices.size() / 2;
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const double cx = i < half ? 0 : 100;
    const TMeshVertex& v = m.vertices[i];
    EXPECT_NEAR(std::sqrt((v.x - cx) * (v.x - cx) + v.y * v.y + v.z * v.z), 5, 1e-3);  // 0.5 mm
  }
  EXPECT_EQ(m.edges.size() % 2, 0u);
  EXPECT_EQ(m.edges[m.edges.size() / 2].v, m.edges[0].v + int32_t(half));
}

}  // namespace
