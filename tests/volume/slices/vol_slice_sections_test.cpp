// Section groups of a mesh along the path and their texts, on a square tube with a square
// hole whose measures are worked by hand.
#include <cmath>

#include <gtest/gtest.h>

#include "mesh/model/mesh_surface.h"
#include "volume/slices/vol_slice.h"
#include "mesh/support/connect_twins.h"

namespace {

using Tri = std::array<int32_t, 3>;

// A box [lo, hi]^2 x [z0, z1] wound outwards, or inwards for a hole's wall.
void AppendBox(TMeshSurface& m, float lo, float hi, float z0, float z1, bool inwards)
{
  const auto base = static_cast<int32_t>(m.vertices.size());
  m.SetVerticesLength(base + 8);
  size_t i = static_cast<size_t>(base);
  for (float z : {z0, z1})
    for (auto [x, y] : {std::pair{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}) {
      m.vertices[i].x = x;
      m.vertices[i].y = y;
      m.vertices[i].z = z;
      ++i;
    }
  const std::vector<Tri> cube{{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  const auto e0 = m.edges.size();
  m.SetEdgesLength(static_cast<int32_t>(e0 + 3 * cube.size()));
  for (size_t t = 0; t < cube.size(); ++t) {
    Tri c = cube[t];
    if (inwards) std::swap(c[1], c[2]);
    for (size_t k = 0; k < 3; ++k) m.edges[e0 + 3 * t + k] = {base + c[k], -1, 0};
  }
}

// 20 x 20 mm outside, a 10 x 10 mm hole, along the default path (z = 0 to 2000 units).
void BuildTube(TMeshSurface& m)
{
  AppendBox(m, -100, 100, -10, 2010, false);
  AppendBox(m, -50, 50, -10, 2010, true);
  ConnectTwins(m);
  m.CalculateVertexNormalsFromFaces(true);
}

TEST(VolSliceSections, GroupAlongThePathMeasuresEveryPosition)
{
  TMeshSurface tube;
  BuildTube(tube);
  TVolSlice s;
  s.pathPosition = 0.3f;
  s.CreateSlicesGroup(&tube, 3, nullptr);
  EXPECT_EQ(s.pathPosition, 0.3f);
  ASSERT_EQ(s.sliceSectionsGroup.size(), 3u);
  const double positions[3] = {0, 100, 200};
  for (size_t i = 0; i < 3; ++i) {
    const TSliceSectionGroup& e = s.sliceSectionsGroup[i];
    EXPECT_NEAR(e.position, positions[i], 1e-4);
    ASSERT_EQ(e.slices.size(), 2u);
    EXPECT_NEAR(e.area, 400 - 100, 1e-3);
    EXPECT_NEAR(e.length, 80 + 40, 1e-3);
    for (const TSliceLine& l : e.slices) {
      EXPECT_NEAR(l.normal[2], 1, 1e-9);
      EXPECT_TRUE(l.closed);
    }
  }
  EXPECT_NEAR(s.sliceSectionsGroupArea, 900, 1e-2);
  EXPECT_NEAR(s.sliceSectionsGroupLength, 360, 1e-2);

  const std::string area = s.SectionDataText(0);
  EXPECT_EQ(area.substr(0, area.find("\r\n")), "Position\tTotal\tArea 1\tArea 2");
  EXPECT_NE(area.find("\r\n100\t300\t"), std::string::npos) << area;
  // Both loops have the ratio 4: perimeter over the square root of the unsigned area.
  s.sliceSectionsMeasure = 2;
  const std::string ratio = s.SectionDataText(-1);
  EXPECT_NE(ratio.find("\r\n0\t\t4\t4\r\n"), std::string::npos) << ratio;

  // Too few steps or no mesh keep the group; clearing keeps the totals.
  s.CreateSlicesGroup(nullptr, 5, nullptr);
  s.CreateSlicesGroup(&tube, 0, nullptr);
  EXPECT_EQ(s.sliceSectionsGroup.size(), 3u);
  s.ClearSlicesGroup();
  EXPECT_EQ(s.SectionDataText(0), "");
  EXPECT_NEAR(s.sliceSectionsGroupArea, 900, 1e-2);
}

TEST(VolSliceSections, PositionsMissingTheMeshHaveNoArea)
{
  TMeshSurface m;
  AppendBox(m, -100, 100, 500, 600, false);
  ConnectTwins(m);
  m.CalculateVertexNormalsFromFaces(true);
  TVolSlice s;
  s.CreateSlicesGroup(&m, 2, nullptr);
  ASSERT_EQ(s.sliceSectionsGroup.size(), 2u);
  EXPECT_TRUE(std::isnan(s.sliceSectionsGroup[0].area));
  EXPECT_TRUE(std::isnan(s.sliceSectionsGroupArea));
  EXPECT_EQ(s.SectionDataText(1), "Position\tTotal\r\n0\t0\r\n200\t0");
}

// Rows of 1, 3 and 2 lines under one header as wide as the widest row, numbers with at most
// two decimals and no trailing zeros, and each measure's empty cells.
TEST(VolSliceSections, UnevenRowsShareTheWidestHeader)
{
  const double nan = std::nan("");
  auto line = [](double length, double area) {
    TSliceLine l;
    l.length = length;
    l.area = area;
    l.closed = !std::isnan(area);
    return l;
  };
  TVolSlice s;
  s.sliceSectionsGroup = {{{line(12.5, -25)}, 12.5, -25, 0},
                          {{line(3, 9), line(0.004, nan), line(7, 4)}, 10.004, 13, 10.126},
                          {{line(2.254, nan), line(1, 1)}, 3.254, 1, 20}};
  const struct {
    int32_t option;
    const char* text;
  } cases[] = {
      {0,
       "Position\tTotal\tArea 1\tArea 2\tArea 3\r\n0\t-25\t-25\r\n10.13\t13\t9\t\t4\r\n20\t1\t\t1"},
      {1,
       "Position\tTotal\tPerimeter 1\tPerimeter 2\tPerimeter "
       "3\r\n0\t12.5\t12.5\r\n10.13\t10\t3\t0\t7"
       "\r\n20\t3.25\t2.25\t1"},
      {2,
       "Position\tTotal\tRatio 1\tRatio 2\tRatio 3\r\n0\t\t2.5\r\n10.13\t\t1\t\t3.5\r\n20\t\t\t1"},
      {5, "Position\tTotal\r\n0\r\n10.13\r\n20"},
  };
  for (const auto& c : cases) EXPECT_EQ(s.SectionDataText(c.option), c.text) << c.option;
}

// A wall across the path cuts into one open line at every position: no area anywhere,
// yet each row keeps an (empty) area cell for it under the header.
TEST(VolSliceSections, OpenLinesHaveEmptyAreaCells)
{
  TMeshSurface wall;
  wall.SetVerticesLength(4);
  const float corners[4][3] = {{0, -100, -10}, {0, 100, -10}, {0, 100, 2010}, {0, -100, 2010}};
  for (size_t v = 0; v < 4; ++v) {
    wall.vertices[v].x = corners[v][0];
    wall.vertices[v].y = corners[v][1];
    wall.vertices[v].z = corners[v][2];
  }
  wall.SetEdgesLength(6);
  const int32_t tris[6] = {0, 1, 2, 0, 2, 3};
  for (size_t k = 0; k < 6; ++k) wall.edges[k] = {tris[k], -1, 0};
  ConnectTwins(wall);
  wall.CalculateVertexNormalsFromFaces(true);
  TVolSlice s;
  s.CreateSlicesGroup(&wall, 2, nullptr);
  ASSERT_EQ(s.sliceSectionsGroup.size(), 2u);
  for (const TSliceSectionGroup& e : s.sliceSectionsGroup) {
    ASSERT_EQ(e.slices.size(), 1u);
    EXPECT_FALSE(e.slices[0].closed);
    EXPECT_TRUE(std::isnan(e.slices[0].area));
    EXPECT_TRUE(std::isnan(e.area));
    EXPECT_NEAR(e.length, 20, 1e-3);
  }
  EXPECT_TRUE(std::isnan(s.sliceSectionsGroupArea));
  EXPECT_EQ(s.SectionDataText(0), "Position\tTotal\tArea 1\r\n0\t\t\r\n200\t\t");
  EXPECT_EQ(s.SectionDataText(1), "Position\tTotal\tPerimeter 1\r\n0\t20\t20\r\n200\t20\t20");
  EXPECT_EQ(s.SectionDataText(2), "Position\tTotal\tRatio 1\r\n0\t\t\r\n200\t\t");
}

TEST(VolSliceSections, MeasurementsOfThePlanesThroughEachMesh)
{
  TMeshSurface a, b;
  BuildTube(a);
  BuildTube(b);
  TVolSlice s;
  s.AddAttached(&a);
  s.AddAttached(&b);
  s.activeSlice = {true, false, true, false};
  s.pathPosition = 0.5f;
  s.sliceSectionsMeasure = 0;
  const std::string text = s.SliceMeasurementsText();
  // Plane 0 cuts the tube lengthwise, plane 2 across it through the ring: rows mesh by
  // mesh, plane by plane, each starting with the position in mm.
  std::vector<std::string> rows;
  for (size_t from = 0, end; from <= text.size(); from = end + 2) {
    end = std::min(text.find("\r\n", from), text.size());
    rows.push_back(text.substr(from, end - from));
  }
  ASSERT_EQ(rows.size(), 4u) << text;
  EXPECT_EQ(rows[0].substr(0, 13), "100\tPlane: 0\t");
  EXPECT_EQ(rows[1], "100\tPlane: 2\t400\t-100");
  EXPECT_EQ(rows[3], rows[1]);
  s.activeSlice = {false, false, false, false};
  EXPECT_EQ(s.SliceMeasurementsText(), "");
}

}  // namespace
