// OPM and TR0 scans: millimetres whatever the default unit, TR0 normals kept, and files
// cut short or with indices outside the vertices fail whole.

#include <gtest/gtest.h>

#include "mesh/io/mesh_file_common.h"
#include "mesh/io/mesh_io_support.h"

namespace {

// Builds OPM and TR0 files byte by byte in strings and loads them through scratch files. Put
// appends a value as it lies in memory, and Opm and Tr0 use it to lay out one triangle, whose last
// corner index a caller can replace to get a damaged file. The unit test changes the global
// MeshDefaultUnits and sets it back to 1 at its end, because other tests read the same variable.
template <class T> void Put(std::string& s, T v)
{
  s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string Opm(int32_t lastIndex = 2)
{
  std::string s;
  Put(s, int32_t(3));
  Put(s, int32_t(1));
  Put(s, int32_t(0));
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) Put(s, f);
  for (int32_t i : {0, 1, lastIndex}) Put(s, i);
  return s;
}

std::string Tr0(int32_t lastIndex = 2)
{
  std::string s;
  Put(s, int32_t(0));
  Put(s, int32_t(3));
  // Each vertex is a position followed by its normal. The last normal, (0, 0.6, 0.8), leans away
  // from the triangle's own (0, 0, 1), so a recomputed one would be noticed.
  for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 1.f, 0.f, 0.f, 0.6f, 0.8f}) Put(s, f);
  Put(s, int32_t(1));
  // A fourth number follows the three corners; 77 lies outside the vertices and must not be taken
  // for an index.
  for (int32_t i : {0, 1, lastIndex, 77}) Put(s, i);
  return s;
}

TEST(ScanFiles, MillimetresWhateverTheDefaultUnit)
{
  ScratchFolder dir;
  for (int32_t unit : {0, 1, 4}) {
    SCOPED_TRACE(unit);
    MeshDefaultUnits = unit;
    TMeshSurface opm, tr0;
    ASSERT_EQ(opm.LoadFromFile(dir.Write("t.opm", Opm()), nullptr, true).returnType, rtOK);
    ASSERT_EQ(tr0.LoadFromFile(dir.Write("t.tr0", Tr0()), nullptr, true).returnType, rtOK);
    for (const TMeshSurface* m : {&opm, &tr0}) {
      ASSERT_EQ(m->edges.size(), 3u);
      EXPECT_FLOAT_EQ(m->vertices[1].x, 10);
      EXPECT_FLOAT_EQ(m->vertices[2].y, 10);
      EXPECT_EQ(m->edges[2].v, 2);
    }
    EXPECT_FLOAT_EQ(tr0.vertices[2].nz, 0.8f);  // the file's normal, kept
  }
  MeshDefaultUnits = 1;
}

TEST(ScanFiles, DamagedFilesFail)
{
  std::string opmCut = Opm(), tr0Cut = Tr0();
  opmCut.resize(opmCut.size() - 4);
  // Four bytes cost the OPM file its last corner index, but the TR0 file only the number behind
  // its corners, and that too is refused.
  tr0Cut.resize(tr0Cut.size() - 4);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"a.opm", opmCut}, {"b.opm", Opm(3)}, {"c.tr0", tr0Cut}, {"d.tr0", Tr0(-1)}, {"e.tr0", Tr0().substr(0, 30)}};
  ScratchFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMeshSurface m;
    const TReturnStruct r = m.LoadFromFile(dir.Write(c.name, c.bytes), nullptr, true);
    EXPECT_EQ(r.returnType, rtFatal);
    EXPECT_EQ(r.errorCode, EC_FileLoadError);
    EXPECT_TRUE(m.vertices.empty());
  }
}

}  // namespace
