// Triangle measures, Euler counts and the three histograms against hand-worked values.

#include <cmath>

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Checks triangle quality, area and edge-length measures, their histograms and the Euler counts.
// The histogram calls overwrite both arrays handed in, whose size sets the number of bins. Lengths
// and areas are scaled to the largest value found, so a bin is relative to the triangles counted.
// CalcTriangleEdgeLengthPrivate also takes a mode: 0 for the whole mesh, 1 for the selected
// triangles, 2 for the rest.
TEST(TriangleMeasures, QualityOfKnownShapes)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0.5f, std::sqrt(3.0f) / 2, 0}, {0, 1, 0}, {2, 0, 0}},
            {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}});
  EXPECT_NEAR(m.TriangleIncircleOutcircle(0, 1, 2), 1, 1e-6);
  // The ratio is 2r / R: r = (2 - sqrt(2)) / 2 = 0.293 and R = sqrt(2) / 2 = 0.707 give 0.828,
  // hence bin 82 below.
  EXPECT_NEAR(m.TriangleIncircleOutcircle(0, 1, 3), 2 * (std::sqrt(2.0) - 1), 1e-9);
  EXPECT_EQ(m.TriangleIncircleOutcircle(0, 1, 4), 0);
  EXPECT_EQ(m.TriangleArea(0, 1, 4), 0);
  EXPECT_NEAR(TMeshSurface::TriangleIncircleOutcircle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 2 * (std::sqrt(2.0) - 1), 1e-9);
  EXPECT_EQ(m.TriangleSquaredArea(0, 1, 3), 1);
  EXPECT_EQ(m.TriangleArea(0, 1, 3), 0.5);
  // Equals half the perimeter, from sides 1, 1 and sqrt(2).
  EXPECT_NEAR(m.TriangleThetaZero(0, 1, 3), (2 + std::sqrt(2.0)) / 2, 1e-12);

  T1DIntegerArray histo(100);
  T1DDoubleVector values(100);
  m.CalcTriangleQuality(histo, values);
  EXPECT_EQ(histo[99], 1);
  EXPECT_EQ(histo[82], 1);
  EXPECT_EQ(histo[0], 1);
  EXPECT_DOUBLE_EQ(values[99], 0.99);
}

TEST(TriangleMeasures, EdgeLengthHistogramOfAThreeFourFiveTriangle)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
  T1DIntegerArray histo(100);
  T1DDoubleVector values(100);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0)
      m.CalcTriangleEdgeLength(histo, values);
    else
      m.CalcTriangleEdgeLengthPrivate(1, histo, values);  // no selection: the whole mesh
    EXPECT_EQ(histo[99], 1);
    EXPECT_EQ(histo[79], 1);
    EXPECT_EQ(histo[59], 1);
    int total = 0;
    for (int c : histo) total += c;
    EXPECT_EQ(total, 3);
    // Values are upper limits, (i + 1) * 5 / 100, and length 3 falls in bin ceil(60) - 1 = 59. The
    // quality histogram lists lower limits instead, 0.99 for bin 99.
    EXPECT_DOUBLE_EQ(values[0], 0.05);
    EXPECT_DOUBLE_EQ(values[99], 5);
  }
}

TEST(TriangleMeasures, EdgeLengthsOfTheSelectionOrOfTheRest)
{
  // A selected 3-4-5 triangle and an unselected one with sides 6, 8, 10.
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {10, 0, 0}, {16, 0, 0}, {10, 8, 0}}, {{0, 1, 2}, {3, 4, 5}});
  m.groupingTris[0] = static_cast<uint8_t>(ActiveSelection);
  T1DIntegerArray histo(10);
  T1DDoubleVector values(10);
  m.CalcTriangleEdgeLengthPrivate(1, histo, values);
  EXPECT_EQ(histo, (T1DIntegerArray{0, 0, 0, 0, 0, 1, 0, 1, 0, 1}));  // 3/5, 4/5, 5/5 of the longest
  EXPECT_DOUBLE_EQ(values[9], 5);
  m.CalcTriangleEdgeLengthPrivate(2, histo, values);
  EXPECT_EQ(histo, (T1DIntegerArray{0, 0, 0, 0, 0, 1, 0, 1, 0, 1}));
  EXPECT_DOUBLE_EQ(values[9], 10);
  m.CalcTriangleEdgeLengthPrivate(0, histo, values);
  EXPECT_EQ(histo, (T1DIntegerArray{0, 0, 1, 1, 1, 1, 0, 1, 0, 1}));  // 3, 4, 5 of 10 fall lower
}

TEST(TriangleMeasures, SharedAndHoleFillEdges)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 3}});
  T1DIntegerArray histo(10);
  T1DDoubleVector values(10);
  m.CalcTriangleEdgeLength(histo, values);
  int total = 0;
  for (int c : histo) total += c;
  EXPECT_EQ(total, 5);
  m.edges[0].e = TwinHoleFill;  // edge 2-0, length 1
  m.CalcTriangleEdgeLength(histo, values);
  EXPECT_EQ(histo[7], 4);  // lengths 1 (ceil(10/sqrt2)-1 = 7), counted once each
  // Border edges add two halves here and the hole-fill edge one: 3 * 2 + 1 = 7, and the integer
  // half of 7 is 3.
  m.CalcTriangleEdgeLengthPrivate(0, histo, values);
  EXPECT_EQ(histo[7], 3);  // the -4 edge is half an edge, lost in the halving
}

TEST(TriangleMeasures, CollapsedTriangles)
{
  TMeshSurface m;
  BuildMesh(m, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{0, 1, 2}});
  // The 5s show that old contents are cleared. With a longest edge of 0 there is nothing to scale
  // by: CalcTriangleEdgeLength puts the three edges in bin 0, the Private variant counts none.
  T1DIntegerArray histo(100, 5);
  T1DDoubleVector values(100, 5);
  m.CalcTriangleEdgeLength(histo, values);
  EXPECT_EQ(histo[0], 3);
  EXPECT_EQ(values[99], 0);
  m.CalcTriangleEdgeLengthPrivate(0, histo, values);
  EXPECT_EQ(histo[0], 0);
  m.CalcTriangleArea(histo, values);
  EXPECT_EQ(histo[0], 1);
  EXPECT_EQ(values[99], 0);
}

TEST(TriangleMeasures, EulerCountsAndAreas)
{
  TMeshSurface m;
  BuildTetrahedron(m);
  int32_t V, E, F;
  m.CalcEulerDetails(V, E, F);
  EXPECT_EQ(std::vector<int32_t>({V, E, F}), std::vector<int32_t>({4, 6, 4}));
  m.edges[0].e = -1;  // an odd number of paired half-edges
  m.CalcEulerDetails(V, E, F);
  // Two paired half-edges make one edge and an unpaired one counts by itself. The 11 paired ones
  // left here cannot be halved, which is reported as 0.
  EXPECT_EQ(E, 0);
  BuildMesh(m, {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
  m.CalcEulerDetails(V, E, F);
  EXPECT_EQ(std::vector<int32_t>({V, E, F}), std::vector<int32_t>({3, 3, 1}));
  // The argument is a half-edge index, not a triangle number: this single triangle owns 0 to 2,
  // and anything outside gives -1.
  EXPECT_EQ(m.GetTriArea(-1), -1);
  EXPECT_EQ(m.GetTriArea(3), -1);
  // Doubles x: GetTriArea and the area histogram follow the matrix, GetTriAreaPrivate stays in the
  // mesh's own coordinates.
  m.theMatrix[0] = 2;
  EXPECT_DOUBLE_EQ(m.GetTriArea(2), 12);
  EXPECT_DOUBLE_EQ(m.GetTriAreaPrivate(2), 6);
  T1DIntegerArray histo(100);
  T1DDoubleVector values(100);
  m.CalcTriangleArea(histo, values);
  EXPECT_EQ(histo[99], 1);
  EXPECT_DOUBLE_EQ(values[99], 12);
}

}  // namespace
