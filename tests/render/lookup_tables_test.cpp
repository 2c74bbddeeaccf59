/*
 * Checks the colour setters and the precomputed render tables: sRGB conversion, subdivided
 * spheres, the octant ball and the circle. The table tests share global tables that the fixture
 * builds once for the suite, and they read them without changing them. Expected values come from
 * reference data, from geometry worked out here, or from counts that follow from the subdivision.
 */
#include "render/lookup_tables.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "reference_data.h"
#include "render/draw_color.h"

namespace {

class LookupTables : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    BuildSRGBTables();
    BuildSphereLevels();
    BuildOctaSphere();
    BuildCircleTable();
  }
};

double Length(const vector3& v)
{
  // Products are taken in double so that float rounding here does not use up the 1e-6 tolerance of
  // the callers.
  return std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
}

void ExpectLookupVec(const vector3& v, float x, float y, float z, float tol = 1e-6f)
{
  EXPECT_NEAR(v[0], x, tol);
  EXPECT_NEAR(v[1], y, tol);
  EXPECT_NEAR(v[2], z, tol);
}

TEST(DrawColor, SettersConvertBytesAndPackedForms)
{
  SetCurrentColor4ub(255, 0, 128, 255);
  EXPECT_FLOAT_EQ(DrawPass.CurrentColor[0], 1.0f);
  EXPECT_FLOAT_EQ(DrawPass.CurrentColor[1], 0.0f);
  EXPECT_NEAR(DrawPass.CurrentColor[2], 128.0 / 255.0, 1e-7);
  EXPECT_FLOAT_EQ(DrawPass.CurrentColor[3], 1.0f);
  // Red is the lowest byte in this form and alpha becomes 1.
  SetCurrentColorTColor(0x0000FF);
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{1.0f, 0.0f, 0.0f, 1.0f}));
  // Here red is the highest byte and alpha the lowest: 00, FF, 00, 80 gives green 1 and alpha 128
  // / 255.
  SetCurrentColorRGBA32(0x00FF0080);
  EXPECT_FLOAT_EQ(DrawPass.CurrentColor[1], 1.0f);
  EXPECT_NEAR(DrawPass.CurrentColor[3], 128.0 / 255.0, 1e-7);
  EXPECT_EQ(DrawPass.CurrentColor[0], 0.0f);
  // Floats are stored unclamped, even outside 0..1.
  SetCurrentColor4f(2.0f, -1.0f, 0.5f, 0.25f);
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{2.0f, -1.0f, 0.5f, 0.25f}));
}

TEST_F(LookupTables, SRGBTablesMatchTheStandardTransferFunctions)
{
  const std::vector<double> toSRGB = ReferenceValues("linear_to_srgb");
  const std::vector<double> toLinear = ReferenceValues("srgb_to_linear");
  ASSERT_EQ(toSRGB.size(), 256u);
  ASSERT_EQ(toLinear.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(LinearToSRGBTable[i], toSRGB[i]) << i;
    EXPECT_EQ(SRGBToLinearTable[i], toLinear[i]) << i;
  }
  // Linear 1 / 255 is about 0.0039, which the transfer curve lifts to about 0.0498; times 255 that
  // is 12.7, rounded to 13.
  EXPECT_EQ(LinearToSRGBTable[1], 13);
  EXPECT_EQ(SRGBToLinearTable[10], 1);
}

TEST_F(LookupTables, SphereLevelsHaveTheRightSizesUnitLengthAndSharedCorners)
{
  ASSERT_EQ(SphereLevels.size(), 4u);
  // Each level splits a triangle into four, so 20 * 4^level faces share 10 * 4^level + 2 corners:
  // 12, 42, 162, 642. The set compares floats exactly, so a corner computed differently by two
  // neighbouring faces would raise the count.
  const size_t distinct[4] = {12, 42, 162, 642};
  for (int level = 0; level < 4; ++level) {
    const TV3Array& list = SphereLevels[level];
    EXPECT_EQ(list.size(), 60u << (2 * level));
    std::set<vector3> unique(list.begin(), list.end());
    EXPECT_EQ(unique.size(), distinct[level]) << level;
    for (const vector3& v : list) EXPECT_NEAR(Length(v), 1.0, 1e-6);
  }
}

TEST_F(LookupTables, SubdivisionKeepsTheParentFirstAndAppendsChildren)
{
  const TV3Array& l0 = SphereLevels[0];
  const TV3Array& l1 = SphereLevels[1];
  auto mid = [](const vector3& a, const vector3& b) {
    vector3 m{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    const double len = Length(m);
    return vector3{float(m[0] / len), float(m[1] / len), float(m[2] / len)};
  };
  const vector3 &a = l0[0], &b = l0[1], &c = l0[2];
  const vector3 ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
  // The first child (a, ab, ca) takes its parent's place at index 0.
  ExpectLookupVec(l1[0], a[0], a[1], a[2]);
  ExpectLookupVec(l1[1], ab[0], ab[1], ab[2]);
  ExpectLookupVec(l1[2], ca[0], ca[1], ca[2]);
  // The next child (ab, b, bc) starts at 60, just past the 20 * 3 vertices of the parent level.
  ExpectLookupVec(l1[60], ab[0], ab[1], ab[2]);
  ExpectLookupVec(l1[61], b[0], b[1], b[2]);
  ExpectLookupVec(l1[62], bc[0], bc[1], bc[2]);
  // First icosahedron face (0, 11, 5): vertex 0 is (-1, phi, 0) normalised.
  ExpectLookupVec(l0[0], -0.5257311f, 0.8506508f, 0.0f);
}

TEST_F(LookupTables, SphereLevelsMatchIndependentRecursiveSubdivision)
{
  for (int level = 1; level <= 3; ++level) {
    const std::string key = "sphere_level" + std::to_string(level);
    const std::vector<double> picks = ReferenceValues(key + "_picks");
    const std::vector<double> values = ReferenceValues(key + "_values");
    // Each pick is a vertex index with three reference coordinates, so pick i has its values at 3
    // * i.
    ASSERT_EQ(values.size(), picks.size() * 3);
    for (size_t i = 0; i < picks.size(); ++i) {
      const vector3& v = SphereLevels[level][size_t(picks[i])];
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(v[k], values[3 * i + k], 1e-7) << key << " " << picks[i];
    }
  }
}

TEST_F(LookupTables, OctaSphereRowsAndOctantBall)
{
  ASSERT_EQ(OctaSphereRows.size(), 3u);
  // Eight octahedron faces, each split into 4, 16 and 64 triangles of three vertices: 96, 384 and
  // 1536.
  EXPECT_EQ(OctaSphereRows[0].size(), 96u);
  EXPECT_EQ(OctaSphereRows[1].size(), 384u);
  ASSERT_EQ(OctaSphereRows[2].size(), 1536u);
  for (const TV3Array& row : OctaSphereRows)
    for (const vector3& v : row) ASSERT_NEAR(Length(v), 1.0, 1e-6);
  ASSERT_EQ(OctantBallModel.size(), 1536u);
  ExpectLookupVec(OctantBallModel[0].v, 0, 0, 1);
  EXPECT_EQ(OctantBallModel[0].c, (v3Byte{0, 0, 0}));
  EXPECT_EQ(OctantBallModel[192].c, (v3Byte{255, 255, 255}));
  // Black exactly where x*y*z > 0 (centroid of each triangle).
  for (size_t t = 0; t < 512; ++t) {
    // The sum of the corners serves as the centroid: leaving out the division by 3 does not change
    // the sign of any coordinate.
    vector3 c{};
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j) c[j] += OctantBallModel[3 * t + k].v[j];
    const bool black = OctantBallModel[3 * t].c[0] == 0;
    EXPECT_EQ(black, c[0] * c[1] * c[2] > 0) << t;
    // On a unit sphere around the origin the normal equals the position.
    EXPECT_EQ(OctantBallModel[3 * t].n, OctantBallModel[3 * t].v);
  }
}

TEST_F(LookupTables, CircleTableRunsClockwiseAndCloses)
{
  // Sixty steps of 6 degrees plus a repeat of the start; index 15 is 90 degrees, which is +x when
  // running clockwise from +y.
  ASSERT_EQ(CircleTable.size(), 61u);
  ExpectLookupVec(CircleTable[0], 0, 1, 0);
  ExpectLookupVec(CircleTable[15], 1, 0, 0);
  ExpectLookupVec(CircleTable[30], 0, -1, 0);
  ExpectLookupVec(CircleTable[60], 0, 1, 0, 1e-6f);
}

}  // namespace
