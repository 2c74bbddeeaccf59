// Vertex attributes against numpy on the cut sphere (every seventh vertex without an
// attribute), and the small cases worked by hand.

#include <cfloat>
#include <cmath>
#include <numeric>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "../support/mesh_fixtures.h"
#include "attribute_references.h"
#include "support/allocation_failures.h"

namespace {

const float NaNf = std::numeric_limits<float>::quiet_NaN();

// Vertices 0, 7, 14 and so on lose their attribute. Vertex 1 keeps its own, which the statistics
// test relies on.
void LoadSphereWithGaps(TMeshSurface& m)
{
  LoadCutSphere(m);
  for (size_t i = 0; i < m.vertices.size(); i += 7) m.vertices[i].attr = NaNf;
}

// Skips only the first word, so after a two-word key such as "histo plain" the caller still has to
// read "plain". When the line is missing, the check fails but the test goes on, and reads from the
// returned stream fail.
std::istringstream AttributeReference(const std::string& key)
{
  const std::string line = AttributeReferenceLine(key);
  EXPECT_FALSE(line.empty()) << key;
  std::istringstream in(line);
  std::string skip;
  in >> skip;
  return in;
}

}  // namespace

TEST(VertexAttributes, StatisticsSkipVerticesWithoutAttributeLikeNumpy)
{
  TMeshSurface m;
  LoadSphereWithGaps(m);
  std::istringstream ref = AttributeReference("stats");
  int32_t n;
  double mean, lo, hi, sd;
  ref >> n >> mean >> lo >> hi >> sd;
  double ave, minV, maxV, stdev;
  // The first flag limits the count to selected vertices; the other two turn on the absolute value
  // and tanh, as the calls below show.
  EXPECT_EQ(m.AttributeStatistics(false, false, false, ave, minV, maxV, stdev), n);
  EXPECT_NEAR(ave, mean, 1e-12);
  // The ends are attributes taken over unchanged, so they must match exactly, while mean and
  // deviation are sums and get a tolerance.
  EXPECT_EQ(minV, lo);
  EXPECT_EQ(maxV, hi);
  EXPECT_NEAR(stdev, sd, 1e-12);

  // One selected vertex: deviation 0; none selected: the empty results.
  m.vertices[1].bitFlag = 1;
  EXPECT_EQ(m.AttributeStatistics(true, true, true, ave, minV, maxV, stdev), 1);
  EXPECT_DOUBLE_EQ(ave, std::tanh(std::abs(static_cast<double>(m.vertices[1].attr))));
  EXPECT_EQ(stdev, 0);
  m.vertices[1].bitFlag = 0;
  m.vertices[0].bitFlag = 1;  // selected, but without attribute
  EXPECT_EQ(m.AttributeStatistics(true, false, false, ave, minV, maxV, stdev), 0);
  EXPECT_EQ(ave, 0);
  // The empty result has its minimum above its maximum, so callers must look at the returned count
  // before using the range.
  EXPECT_EQ(minV, DBL_MAX);
  EXPECT_EQ(maxV, -DBL_MAX);
}

TEST(VertexAttributes, HistogramsAndNiceRangeLikeNumpy)
{
  TMeshSurface m;
  LoadSphereWithGaps(m);
  for (const std::string name : {"plain", "tanh", "abs"}) {
    SCOPED_TRACE(name);
    std::istringstream ref = AttributeReference("histo " + name);
    std::string skip;
    int32_t transform;
    double p, rangeMin, rangeMax, lo, hi;
    ref >> skip >> transform >> p >> rangeMin >> rangeMax >> lo >> hi;
    // The number of counts in the reference line sets the number of bins. Filling them with 99
    // shows that the method overwrites old contents instead of adding to them.
    T1DIntegerArray expected;
    for (int32_t c; ref >> c;) expected.push_back(c);
    T1DIntegerArray histo(expected.size(), 99);
    double minV, maxV;
    m.VertexAttributesHisto(histo, minV, maxV, transform, p, rangeMin, rangeMax);
    EXPECT_EQ(histo, expected);
    EXPECT_NEAR(minV, lo, 1e-12);
    EXPECT_NEAR(maxV, hi, 1e-12);
  }
  std::istringstream ref = AttributeReference("nicerange");
  double percent, lo, hi, rangeMin = 7, rangeMax = 8;
  ref >> percent >> lo >> hi;
  ASSERT_TRUE(m.VertexAttributesNiceRange(rangeMin, rangeMax, percent, 0, 0));
  EXPECT_EQ(rangeMin, lo);
  EXPECT_EQ(rangeMax, hi);
}

TEST(VertexAttributes, NiceRangeWithoutMemoryForItsValuesKeepsTheEnds)
{
  TMeshSurface m;
  LoadSphereWithGaps(m);
  double lo = 7, hi = 8;
  {
    // The block ends this object's lifetime before the last two checks run. Fired() has to hold as
    // well, because a false result could also come from a mesh with no usable values.
    FailingAllocation failing(0);
    EXPECT_FALSE(m.VertexAttributesNiceRange(lo, hi, 2.5, 0, 0));
    EXPECT_TRUE(failing.Fired());
  }
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 8);
}

TEST(VertexAttributes, OneRingAverageAndMedianLikeNumpy)
{
  // Filtering writes into the attributes themselves, so each filter needs its own freshly loaded
  // mesh; a second pass would see filtered values.
  TMeshSurface average, median;
  LoadSphereWithGaps(average);
  LoadSphereWithGaps(median);
  average.FilterVertexAttributes(0);
  median.FilterVertexAttributes(1);
  const std::vector<std::string> lines = AttributeReferenceLines();
  // This header is a bare word without a following space, so AttributeReferenceLine can't find it.
  // The row for vertex i comes i + 1 lines after it.
  const auto at = std::find(lines.begin(), lines.end(), "filtered");
  ASSERT_NE(at, lines.end());
  for (size_t i = 0; i < average.vertices.size(); ++i) {
    std::istringstream row(*(at + 1 + static_cast<std::ptrdiff_t>(i)));
    // Read as text because extracting a double from "nan" isn't dependable.
    std::string a, d;
    row >> a >> d;
    if (a == "nan") {
      EXPECT_TRUE(std::isnan(average.vertices[i].attr) && std::isnan(median.vertices[i].attr));
      continue;
    }
    EXPECT_NEAR(average.vertices[i].attr, std::stod(a), 1e-6) << "vertex " << i;
    EXPECT_EQ(median.vertices[i].attr, std::stof(d)) << "vertex " << i;
  }
}

// On a tetrahedron every vertex's one ring is the other three. Attributes 1, 2, 3 and
// none: the ring of a vertex holds its own value and the two others that have one.
TEST(VertexAttributes, OneRingFiltersWorkedByHand)
{
  struct Case {
    int32_t filter;
    float expected[3];
  };
  // Average and median of {1, 2, 3}; the third keeps a vertex that holds its ring's
  // smallest value and gives the others the ring's largest.
  const Case cases[] = {{0, {2, 2, 2}}, {1, {2, 2, 2}}, {2, {1, 3, 3}}};
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildTetrahedron(m);
    ASSERT_EQ(m.vertices.size(), 4u);
    // The NaN vertex lies in the ring of the other three. Counting it would turn their averages
    // into NaN, and the filters must not fill it in from its neighbours either.
    m.ApplyVertexAttributes({1, 2, 3, NaNf});
    m.FilterVertexAttributes(c.filter);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(m.vertices[i].attr, c.expected[i]) << "filter " << c.filter << " vertex " << i;
    EXPECT_TRUE(std::isnan(m.vertices[3].attr)) << "filter " << c.filter;
  }
}

TEST(VertexAttributes, MeshWithoutAttributes)
{
  TMeshSurface m;
  BuildCube(m);
  T1DIntegerArray histo(5, 3);
  double minV = 1, maxV = 1, lo = 1, hi = 2;
  m.VertexAttributesHisto(histo, minV, maxV, 0, 0, 0, 0);
  EXPECT_EQ(histo, T1DIntegerArray(5, 0));
  EXPECT_EQ(minV, 0);
  EXPECT_EQ(maxV, 0);
  EXPECT_FALSE(m.VertexAttributesNiceRange(lo, hi, 2.5, 0, 0));
  EXPECT_EQ(lo, 1);
  m.vertices[3].r = 17;
  TLutArray lut{};
  // NaN as range ends asks for the extent of the data. There is none here, so even with the last
  // flag set the colour has to stay.
  m.MapAttributesToVCols(lut, NaNf, NaNf, 0, 0, true);
  EXPECT_EQ(m.vertices[3].r, 17);
  // The 5 must not be written: the first flag takes the value from the existing attributes, and
  // this mesh has none.
  m.VertexAttributesSet(5, true, false, false);
  for (const TMeshVertex& v : m.vertices) EXPECT_TRUE(std::isnan(v.attr));
}

TEST(VertexAttributes, SettingApplyingAndRangeEdges)
{
  TMeshSurface m;
  BuildCube(m);
  for (size_t i = 0; i < 8; ++i) m.vertices[i].attr = static_cast<float>(i);
  m.vertices[2].bitFlag = 1;
  m.vertices[5].bitFlag = 1;
  // The second flag replaces the argument 0 with the largest attribute, 7, and the last one limits
  // the change to the selected vertices 2 and 5.
  m.VertexAttributesSet(0, false, true, true);
  EXPECT_EQ(m.vertices[2].attr, 7);
  EXPECT_EQ(m.vertices[5].attr, 7);
  EXPECT_EQ(m.vertices[4].attr, 4);
  m.VertexAttributesSet(NaNf, false, false, true);
  EXPECT_TRUE(std::isnan(m.vertices[2].attr));

  // Seven values don't fit eight vertices, so nothing is applied and vertex 0 keeps 0 instead of
  // becoming 1.
  m.ApplyVertexAttributes(T1DSingleVector(7, 1.0f));
  EXPECT_EQ(m.vertices[0].attr, 0);
  // FLT_MAX and infinity both count as "no attribute" and are stored as NaN.
  m.ApplyVertexAttributes({0, 1, 2, 3, FLT_MAX, 5, 6, std::numeric_limits<float>::infinity()});
  EXPECT_TRUE(std::isnan(m.vertices[4].attr));
  EXPECT_TRUE(std::isnan(m.vertices[7].attr));
  EXPECT_EQ(m.vertices[6].attr, 6);

  // Values 0..6 over 1..3 in three bins: 0, 4, 5, 6 fall outside, 3 (= rangeMax) in the last.
  m.ApplyVertexAttributes({0, 1, 2, 3, 4, 5, 6, NaNf});
  T1DIntegerArray histo(3);
  double minV, maxV;
  // Each bin is 2/3 wide: 1 goes to the first, and 2, at (2 - 1) / (2/3) = 1.5, to the second. The
  // reported ends are still those of all values, 0 and 6, not the requested 1 and 3.
  m.VertexAttributesHisto(histo, minV, maxV, 0, 0, 1, 3);
  EXPECT_EQ(histo, (T1DIntegerArray{1, 1, 1}));
  EXPECT_EQ(minV, 0);
  EXPECT_EQ(maxV, 6);
  // All equal: an empty extent.
  m.ApplyVertexAttributes(T1DSingleVector(8, 2.0f));
  // Range ends of 0 and 0 mean the data's own extent, here 2 to 2. The results are then zeros, not
  // 2, and the counts of the previous call are cleared.
  m.VertexAttributesHisto(histo, minV, maxV, 0, 0, 0, 0);
  EXPECT_EQ(histo, (T1DIntegerArray{0, 0, 0}));
  EXPECT_EQ(minV, 0);
  EXPECT_EQ(maxV, 0);
}

TEST(VertexAttributes, NiceRangeOfAThousandValues)
{
  TMeshSurface m;
  m.SetVerticesLength(1000);
  std::vector<int> order(1000);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  for (size_t i = 0; i < 1000; ++i) m.vertices[i].attr = static_cast<float>(order[i]);
  double lo = 0, hi = 0;
  // 2.5 percent of 1000 is 25 values dropped at each end, leaving 25 to 999 - 25 = 974. The
  // shuffle makes sure the result doesn't depend on vertex order.
  ASSERT_TRUE(m.VertexAttributesNiceRange(lo, hi, 2.5, 0, 0));
  EXPECT_EQ(lo, 25);
  EXPECT_EQ(hi, 974);
  // Neither 100 nor 0 percent is accepted as a share to cut.
  EXPECT_FALSE(m.VertexAttributesNiceRange(lo, hi, 100, 0, 0));
  EXPECT_FALSE(m.VertexAttributesNiceRange(lo, hi, 0, 0, 0));
}

TEST(VertexAttributes, SelectionKeepsOtherFlagBitsAndVerticesWithoutAttribute)
{
  TMeshSurface m;
  BuildCube(m);
  const std::vector<float> attrs{0, 1, 2, 3, 3.5f, NaNf, 1, 4};
  for (size_t i = 0; i < 8; ++i) m.vertices[i].attr = attrs[i], m.vertices[i].bitFlag = 0x6;
  // Vertex 5 has no attribute and starts out selected, so a pass that cleared its flag would show
  // up as 6.
  m.vertices[5].bitFlag = 0x7;
  // Mode 2 selects the values from 1 to 3 with both ends included: vertices 1, 2, 3 and 6 gain bit
  // 0, while 3.5 does not.
  m.SelectVerticesFromAttributes(1, 3, 2);
  const std::vector<uint8_t> expected{6, 7, 7, 7, 6, 7, 7, 6};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(m.vertices[i].bitFlag, expected[i]) << i;
  EXPECT_EQ(m.attrThreshold1, 1);
  EXPECT_EQ(m.attrThreshold2, 3);
  // 1 | 4 selects both sides outside the thresholds: 0 and 4 are taken, and vertex 2, selected by
  // the previous call, is cleared again.
  m.SelectVerticesFromAttributes(1, 3, 1 | 4);
  EXPECT_EQ(m.vertices[0].bitFlag, 7);
  EXPECT_EQ(m.vertices[7].bitFlag, 7);
  EXPECT_EQ(m.vertices[2].bitFlag, 6);
}

TEST(VertexAttributes, ColourMappingEnds)
{
  TMeshSurface m;
  BuildCube(m);
  m.SetColor({10, 20, 30});
  TLutArray lut{};
  // The third component ends up in r, as with the 30 of SetColor, so v.r directly shows which
  // table entry was picked.
  for (size_t i = 0; i < 256; ++i) lut[i] = {0, 0, static_cast<uint8_t>(i)};
  // Range 0..2: 1 takes entry 128, 2 (= hi) entry 255; 2.5 is outside; -1 below.
  const std::vector<float> attrs{0, 1, 2, 2.5f, -1, NaNf, 0.5f, 1.999f};
  for (size_t i = 0; i < 8; ++i) m.vertices[i].attr = attrs[i];
  m.MapAttributesToVCols(lut, 0, 2, 0, 0, false);
  // -1 marks a vertex that must keep its original colour, because its value is out of range or
  // missing.
  const std::vector<int> off{0, 128, 255, -1, -1, -1, 64, 255};
  for (size_t i = 0; i < 8; ++i) {
    const TMeshVertex& v = m.vertices[i];
    if (off[i] < 0)
      EXPECT_TRUE(v.r == 30 && v.g == 20 && v.b == 10) << i;
    else
      EXPECT_EQ(v.r, off[i]) << i;
  }
  // With the last flag set, values outside the range take the end entries: 2.5 gets 255 and -1
  // gets 0. A missing attribute still leaves the colour alone.
  m.MapAttributesToVCols(lut, 0, 2, 0, 0, true);
  EXPECT_EQ(m.vertices[3].r, 255);
  EXPECT_EQ(m.vertices[4].r, 0);
  EXPECT_EQ(m.vertices[5].r, 30);
  // All equal with the data extent: nothing changes.
  m.ApplyVertexAttributes(T1DSingleVector(8, 1.0f));
  m.MapAttributesToVCols(lut, NaNf, NaNf, 0, 0, true);
  // This 0 is left over from the earlier mapping, where vertex 0 had the attribute 0.
  EXPECT_EQ(m.vertices[0].r, 0);
}

TEST(VertexAttributes, ProfileSelectsWithoutTouchingOtherFlagBits)
{
  TMeshSurface m;
  BuildCube(m);
  // The vertices are picked by the direction they face, so the normals have to exist before the
  // profile is computed.
  m.CalculateVertexNormalsFromFaces(true);
  for (TMeshVertex& v : m.vertices) v.attr = 0.25f, v.bitFlag = 0x4;
  TVd2Array profile;
  m.ComputeAttributeHistoAtVertex(0, 5, profile);
  // The four vertices at y = 1 face upwards in y.
  ASSERT_EQ(profile.size(), 4u);
  // Each entry is the tanh of twice the attribute, 2 * 0.25 = 0.5.
  for (const vectord2& p : profile) EXPECT_DOUBLE_EQ(p[0], std::tanh(0.5));
  for (const TMeshVertex& v : m.vertices) EXPECT_EQ(v.bitFlag, v.y == 1 ? 0x5 : 0x4);
}

TEST(VertexAttributes, ShapeDiameterLineFitAndDistanceHistogram)
{
  TMeshSurface cube;
  BuildCube(cube);
  // The normal points along (-1, -0.2, -0.3), so the inward ray leaves the corner and meets the
  // opposite face x = 1 at (1, 0.2, 0.3), a distance of sqrt(1.13), about 1.063.
  const double len = std::sqrt(1 + 0.04 + 0.09);
  cube.vertices[0].nx = static_cast<float>(-1 / len);
  cube.vertices[0].ny = static_cast<float>(-0.2 / len);
  cube.vertices[0].nz = static_cast<float>(-0.3 / len);
  EXPECT_NEAR(cube.ComputeShapeDiameterFunction(0), len, 1e-6);

  TMeshSurface sheet;
  BuildMesh(sheet, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  sheet.vertices[0].nz = 1;
  // A single triangle has no surface opposite the vertex, so there is no diameter to measure.
  EXPECT_TRUE(std::isnan(sheet.ComputeShapeDiameterFunction(0)));

  // Pairs of the cube's corners: 12 at 1, 12 at sqrt 2, 4 at sqrt 3 (the last bin's edge).
  T1DDoubleVector histo;
  // Three bins up to sqrt 3 are about 0.577 wide: 1 falls in the second, sqrt 2 in the third, and
  // sqrt 3 is kept there too, giving 12 + 4 = 16.
  cube.CalcSelectedVertexDistanceHisto(0, 3, histo);
  EXPECT_EQ(histo, (T1DDoubleVector{0, 12, 16}));

  vectord3 dir{9, 9, 9};
  // Without selected vertices the fit fails and must leave the caller's direction as it was.
  EXPECT_FALSE(cube.BestFitLineSelectedVertices(dir));
  EXPECT_EQ(dir[0], 9);
  TMeshSurface line;
  line.SetVerticesLength(4);
  for (size_t i = 0; i < 4; ++i) {
    // The points run along (1, 2, 2), whose length is 3, hence the expected thirds. The 2 added to
    // x moves the line off the origin, so a fit that ignored the centroid would give another
    // direction.
    const auto t = static_cast<float>(i) * 0.7f - 1;
    line.vertices[i] = {};
    line.vertices[i].x = 2 + t, line.vertices[i].y = 2 * t, line.vertices[i].z = 2 * t, line.vertices[i].bitFlag = 1;
  }
  ASSERT_TRUE(line.BestFitLineSelectedVertices(dir));
  // A line's direction is defined only up to its sign, so it is turned to positive x before
  // comparing.
  const double sign = dir[0] < 0 ? -1 : 1;
  EXPECT_NEAR(sign * dir[0], 1.0 / 3, 1e-6);
  EXPECT_NEAR(sign * dir[1], 2.0 / 3, 1e-6);
  EXPECT_NEAR(sign * dir[2], 2.0 / 3, 1e-6);
}
