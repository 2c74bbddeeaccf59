// Seeded mutations of a file of every format: whatever the bytes, a load either fails
// with an empty mesh or gives a mesh whose every index lies inside its arrays; nothing
// raises and nothing hangs. The point-cloud formats are read as clouds too: a failed load
// leaves an empty cloud, and no cloud holds more points than its file has bytes.

#include <cstring>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "image/formats/viff_image.h"
#include "mesh/io/mesh_io_support.h"
#include "mesh/pointcloud/point_cloud.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Applies one to four random edits, each to the result of the one before. The result may be empty,
// and callers skip that case.
std::string Mutate(std::string s, std::mt19937& rng)
{
  // Draws from 0 to n - 1, so n must be at least 1: for 0 the unsigned n - 1 would wrap. The
  // loop's empty check keeps pick(s.size()) within this rule.
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits && !s.empty(); ++e) {
    const size_t at = pick(s.size());
    switch (pick(6)) {
      case 0: s[at] = static_cast<char>(pick(256)); break;
      // erase stops at the end of the string, so a count reaching past it is no error.
      case 1: s.erase(at, 1 + pick(8)); break;
      case 2: s.insert(at, 1 + pick(4), static_cast<char>(pick(256))); break;
      // Keeps only the bytes before at, as in a file cut short; at = 0 empties the string and ends
      // the loop.
      case 3: s.resize(at); break;
      // In a text file this can turn a count or an index into one beyond 32 bits or, with -1, a
      // negative one.
      case 4: s.insert(at, pick(2) ? "9999999999" : "-1"); break;
      // The literal holds 14 characters, ten digits and four others, so pick(14) never reaches its
      // closing null.
      default: s[at] = "0123456789 \n.-"[pick(14)]; break;
    }
  }
  return s;
}

// Pairs each unmutated file's bytes with its extension, which the tests reuse for the mutated
// file's name. The folder dir is needed only for files that are saved and read back here.
std::vector<std::pair<std::string, std::string>> Seeds(const ScratchFolder& dir)
{
  std::vector<std::pair<std::string, std::string>> seeds;
  const std::string fixtures = std::string(MORVANE_TEST_DATA) + "/mesh/files";
  for (const auto& entry : std::filesystem::directory_iterator(fixtures))
    if (entry.path().extension() != ".json") seeds.push_back({entry.path().extension().string(), FileBytes(entry.path().string())});
  TMeshSurface cube;
  BuildDecoratedCube(cube);
  // The two PLY files differ in the first flag, text here and binary in the next, so edits reach
  // both encodings.
  cube.SaveToPLYFile(dir.Path("d.ply"), false, true, true, true, true, true, true, 10);
  cube.SaveToPLYFile(dir.Path("e.ply"), true, true, true, true, true, true, true, 10);
  cube.SaveToOBJFile(dir.Path("d.obj"), true, false, true, true, false);
  cube.SaveToSTLFile(dir.Path("d.stl"), false, 10);
  cube.SaveToSURFile(dir.Path("d.sur"));
  for (const char* f : {"d.ply", "e.ply", "d.obj", "d.stl", "d.sur"})
    seeds.push_back({std::filesystem::path(f).extension().string(), FileBytes(dir.Path(f))});
  seeds.push_back({".tsb", Tsb{}.Bytes()});
  TMeshSurface tetra;
  BuildTetrahedron(tetra);
  // Both files are put together by hand from the tetrahedron. The .opm bytes are a 12-byte header,
  // 12 bytes per vertex and 12 per triangle: 12 + 48 + 48 = 108. The .tr0 bytes are an 8-byte
  // header, 24 per vertex, a 4-byte triangle count and 16 per triangle: 8 + 96 + 4 + 64 = 172.
  std::string opm(12, '\0'), tr0(8, '\0');
  const int32_t counts[3] = {4, 4, 0};
  std::memcpy(opm.data(), counts, 8);
  // The vertex count goes after four zero bytes; the triangle count follows the vertices, so it is
  // appended only after their loop.
  std::memcpy(tr0.data() + 4, counts, 4);
  for (const TMeshVertex& v : tetra.vertices) {
    const float p[6] = {v.x, v.y, v.z, 0, 0, 1};
    // The first 12 bytes are the position alone; .tr0 takes all six floats, with 0, 0, 1 after the
    // position.
    opm.append(reinterpret_cast<const char*>(p), 12);
    tr0.append(reinterpret_cast<const char*>(p), 24);
  }
  tr0.append(reinterpret_cast<const char*>(&counts[1]), 4);
  for (size_t k = 0; k < 4; ++k) {
    const int32_t tri[4] = {tetra.edges[3 * k].v, tetra.edges[3 * k + 1].v, tetra.edges[3 * k + 2].v, 0};
    opm.append(reinterpret_cast<const char*>(tri), 12);
    tr0.append(reinterpret_cast<const char*>(tri), 16);
  }
  {
    TViffImage image;
    image.DataStorageType = 2;
    // Nine 16-bit values for an image of 3 by 3, one of them zero.
    const uint16_t depth[9] = {900, 1000, 1100, 1000, 1000, 1000, 1200, 0, 1000};
    image.BuildStream(MemoryStream(std::string(reinterpret_cast<const char*>(depth), sizeof depth)), 3, 3);
    seeds.push_back({".viff", image.theStream.Bytes()});
  }
  seeds.push_back({".opm", opm});
  seeds.push_back({".tr0", tr0});
  seeds.push_back({".wrl", "point [\n0 0 0,\n1 0 0,\n0 1 0\n]\ncoordIndex [\n0 1 2 -1\n]\n"});
  return seeds;
}

// One generator with a fixed seed serves all files and rounds in turn, so an added seed file or a
// changed round count alters the mutations of everything after it.
TEST(MeshFileFuzz, MutatedFilesLoadWholeOrNotAtAll)
{
  ScratchFolder dir;
  std::mt19937 rng(20261214);
  int loaded = 0, refused = 0;
  for (const auto& [ext, bytes] : Seeds(dir)) {
    for (int round = 0; round < 150; ++round) {
      const std::string mutated = Mutate(bytes, rng);
      if (mutated.empty()) continue;
      const std::string f = dir.Write("fuzz" + ext, mutated);
      TMeshSurface m;
      TReturnStruct r;
      ASSERT_NO_THROW(r = m.LoadFromFile(f, nullptr, true)) << ext << " round " << round;
      // Only rtFatal counts as refused; a load that ends in a warning must pass the index checks
      // below as well.
      if (r.returnType == rtFatal) {
        ++refused;
        EXPECT_TRUE(m.vertices.empty() && m.edges.empty()) << ext << " round " << round;
        continue;
      }
      ++loaded;
      ASSERT_EQ(m.groupingTris.size(), m.edges.size() / 3);
      for (const TMeshEdge& e : m.edges) {
        ASSERT_TRUE(e.v >= 0 && size_t(e.v) < m.vertices.size()) << ext << " round " << round;
        ASSERT_TRUE(e.t >= 0 && size_t(e.t) < m.texVertices.size()) << ext << " round " << round;
      }
    }
  }
  // Both outcomes must occur, or one branch of the checks above would have passed without being
  // run.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

TEST(MeshFileFuzz, MutatedPointCloudFilesLoadWholeOrLeaveAnEmptyCloud)
{
  ScratchFolder dir;
  std::vector<std::pair<std::string, std::string>> seeds;
  // The reference is not const so that the chosen seeds can be moved out of the temporary list,
  // which lives until the loop ends.
  for (auto& seed : Seeds(dir))
    if (seed.first == ".ply" || seed.first == ".obj" || seed.first == ".opm" || seed.first == ".tr0")
      seeds.push_back(std::move(seed));
  TPointCloud cloud;
  for (int i = 0; i < 6; ++i) {
    TPtCloudVertex v{};
    v.x = 1.5f * i;
    v.y = -2.0f * i;
    v.nz = 1;
    // The largest value is 40 * 5 = 200, which still fits in a byte.
    v.r = static_cast<uint8_t>(40 * i);
    cloud.vertices.push_back(v);
  }
  cloud.SaveToOBJFile(dir.Path("c.obj"), true, true);
  seeds.push_back({".obj", FileBytes(dir.Path("c.obj"))});
  seeds.push_back({".asc", "# x y z\n1 2 3\n4.5 -6 7e1\n\n8 9 10\n"});
  // Beyond plain positions this has a lone red channel, an additional quality property with a NaN,
  // and a face that names vertex 1 twice.
  seeds.push_back({".ply", "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
                           "property float z\nproperty uchar red\nproperty float quality\nelement face 1\n"
                           "property list uchar int vertex_indices\nend_header\n1 2 3 200 0.5\n4 5 6 7 NaN\n"
                           "3 0 1 1\n"});
  std::mt19937 rng(20261215);
  int loaded = 0, refused = 0;
  for (const auto& [ext, bytes] : seeds) {
    for (int round = 0; round < 150; ++round) {
      const std::string mutated = Mutate(bytes, rng);
      if (mutated.empty()) continue;
      const std::string f = dir.Write("fuzz" + ext, mutated);
      TPointCloud c;
      int32_t r = 0;
      ASSERT_NO_THROW(r = c.LoadFromFile(f, nullptr)) << ext << " round " << round;
      // Unlike the mesh loader, this one returns a number, and any value but 0 counts as refused.
      if (r != 0) {
        ++refused;
        EXPECT_TRUE(c.vertices.empty()) << ext << " round " << round;
        continue;
      }
      ++loaded;
      // The bound is the size of the mutated bytes, so a vertex count inflated by an edit cannot
      // pass as that many points.
      ASSERT_LE(c.vertices.size(), mutated.size()) << ext << " round " << round;
    }
  }
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
