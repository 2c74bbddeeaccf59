// Plane sections and capped crops against outside tools (tests/data/mesh/cutting, written
// by tests/tools/mesh_cutting_references.py): vtkCutter with vtkStripper for the loops and
// their lengths, shapely for their areas, OpenSCAD's intersection with the box measured by
// admesh for the crops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "document/calc/polygon_measures.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

std::vector<std::vector<std::string>> ReferenceLines(const std::string& kind)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/cutting/references.txt");
  std::vector<std::vector<std::string>> found;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (!w.empty() && w[0] == kind) found.push_back(w);
  }
  return found;
}

void LoadFixture(TMeshSurface& m, const std::string& name)
{
  ASSERT_TRUE(m.CreateFromTriSoup(ReadOffSoup(name)));
}

}  // namespace

// Single coordinates on the section: lengths and areas agree to Single precision.
TEST(CuttingReferences, SectionsMatchVtkAndShapely)
{
  const auto sections = ReferenceLines("section");
  ASSERT_EQ(sections.size(), 8u);
  for (const auto& w : sections) {
    TMeshSurface m;
    LoadFixture(m, w[1] + ".off");
    const double z = std::stod(w[2]);
    const TSliceLines lines =
        m.SliceSections(MatrixTranslate4x4D(MatrixIdentity4x4D(), 0, 0, z, true));
    const size_t loops = std::stoul(w[3]);
    ASSERT_EQ(lines.size(), loops) << w[1] << " " << z;
    std::vector<std::pair<double, double>> got;
    for (const TSliceLine& l : lines) {
      EXPECT_TRUE(l.closed);
      got.emplace_back(PolylineLength3S(l.ptCoords, true),
                       std::abs(PolygonArea3S(l.ptCoords, l.normCoords)));
    }
    std::sort(got.begin(), got.end());
    for (size_t i = 0; i < loops; ++i) {
      const double length = std::stod(w[4 + 2 * i]), area = std::stod(w[5 + 2 * i]);
      EXPECT_NEAR(got[i].first, length, length * 1e-6) << w[1] << " " << z;
      EXPECT_NEAR(got[i].second, area, area * 1e-5) << w[1] << " " << z;
    }
  }
}

// The cube's crop is exact (2408 by hand: 14 x 16 x 10.75); the sphere's polyhedron is
// the same in both, so only admesh's printed digits differ.
TEST(CuttingReferences, CappedCropsMatchOpenScad)
{
  const auto box = ReferenceLines("box");
  ASSERT_EQ(box.size(), 1u);
  const auto crops = ReferenceLines("crop");
  ASSERT_EQ(crops.size(), 2u);
  for (const auto& w : crops) {
    TMeshSurface m;
    LoadFixture(m, "cutting/" + w[1] + ".off");
    for (size_t a = 0; a < 3; ++a) {
      m.clip[0][a] = std::max(m.boundingCoords[0][a], std::stod(box[0][1 + a]));
      m.clip[1][a] = std::min(m.boundingCoords[1][a], std::stod(box[0][4 + a]));
    }
    m.CropToClippedCapped();
    EXPECT_EQ(OpenHalfEdges(m), 0) << w[1];
    const double volume = std::stod(w[2]);
    EXPECT_NEAR(m.MeshVolume() * 1000, volume, volume * 2e-6) << w[1];
  }
}
