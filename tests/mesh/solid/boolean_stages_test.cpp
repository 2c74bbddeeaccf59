// The stages of the mesh boolean on small hand-made cases, and the exact points where two
// meshes meet.

#include "mesh/solid/boolean_stages.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "math/geometry/vector_ops.h"
#include "mesh/resample/resample_checks.h"
#include "mesh/solid/crossing_points.h"
#include "mesh/solid/solid_fixtures.h"
#include "mesh/support/mesh_fixtures.h"
#include "support/crossing_pairs.h"

using namespace boolean_stages;

namespace {

// Two triangles: one in the plane z = 0, the other standing across it (crossing), or lying
// in the same plane (coplanar), appended as B.
void BuildPair(TMeshSurface& m, bool crossing)
{
  const std::vector<vector3> pts = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0},
                                    crossing ? vector3{1, 1, -1} : vector3{1, 1, 0},
                                    crossing ? vector3{1, 1, 1} : vector3{3, 0.5f, 0},
                                    crossing ? vector3{3, -1, 0.5f} : vector3{1, 2, 0}};
  BuildMesh(m, pts, {{0, 1, 2}, {3, 4, 5}});
  m.groupingTris = {LabelA | 2, LabelB | 7};
}

TEST(BooleanBand, CrossingPairsAreMarkedCoplanarOnesAreNot)
{
  for (bool crossing : {true, false}) {
    TMeshSurface m;
    BuildPair(m, crossing);
    TBooleanWork w(m, 0, nullptr);
    EXPECT_EQ(MarkIntersectingTriangles(w, LabelA, LabelB, LabelABand, LabelBBand), crossing);
    EXPECT_EQ(m.groupingTris[0], crossing ? LabelABand | 2 : LabelA | 2) << "group kept";
    EXPECT_EQ(m.groupingTris[1], crossing ? LabelBBand | 7 : LabelB | 7);
    EXPECT_TRUE(w.bv.Nodes().empty()) << "the hierarchy is emptied";
  }
}

TEST(BooleanBand, RmsEdgeLengthOfOneLabel)
{
  TMeshSurface m;
  BuildPair(m, true);
  // Edges 4, 4 and 4 sqrt 2: mean square (16 + 16 + 32) / 3.
  EXPECT_NEAR(RmsEdgeLengthOfLabel(m, LabelA), std::sqrt(64.0 / 3), 1e-6);
  EXPECT_EQ(RmsEdgeLengthOfLabel(m, LabelABand), 0.0);
}

// Two lone crossing triangles have only open sides, which never split: the first round adds
// nothing to either band, finds the band once more among the former band, and ends the loop
// after its two remeshing steps and one detection step, the groups kept.
TEST(BooleanBand, RefinementEndsAfterARoundThatSplitsNothing)
{
  TMeshSurface m;
  BuildPair(m, true);
  TBooleanWork w(m, 0, nullptr);
  ASSERT_TRUE(MarkIntersectingTriangles(w, LabelA, LabelB, LabelABand, LabelBBand));
  ASSERT_TRUE(RefineBands(w, 100.0));
  EXPECT_EQ(w.position, 3);
  EXPECT_EQ(m.TriangleCount(), 2);
  EXPECT_EQ(m.groupingTris[0], LabelABand | 2);
  EXPECT_EQ(m.groupingTris[1], LabelBBand | 7);
}

// A square of two band triangles beside a plain one: the inner diagonal (longer than 4/3 of
// the limit) splits, taking the plain neighbour's edge with it only when that edge is long;
// open edges never split; a value with bits outside its mask matches nothing.
TEST(BooleanBand, RefinementSplitsOnlyInnerEdgesOfTheBand)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {4, 1, 0}}, {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}});
  m.groupingTris = {LabelABand | 1, LabelABand | 1, 4};
  int32_t added = -1;
  m.RefineRemeshMeshBoolean(33, 1.0f, added);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(m.TriangleCount(), 3);
  m.RefineRemeshMeshBoolean(LabelABand, 1.0f, added);
  // Limit 4/3: the diagonal (2.83) and the shared side 1-2 (2) split; the open sides stay.
  EXPECT_EQ(added, 4);
  EXPECT_EQ(m.TriangleCount(), 7);
  EXPECT_EQ(OpenHalfEdges(m), 5);
  int32_t plain = 0;
  for (uint8_t g : m.groupingTris) plain += g == 4;
  EXPECT_EQ(plain, 2) << "the neighbour's halves keep its byte";
  m.RefineRemeshMeshBoolean(LabelABand, 10.0f, added);
  EXPECT_EQ(added, 0);
}

// After the splits the band's edges flip by the angle test, also when nothing split. The
// count that decides the flips and the render update takes every byte carrying the bits
// of the group, so band B's triangles let band A's step run through without a flip. The
// quadrilateral A(0) B(1) C(2) D(3) with the diagonal A-B faces two obtuse angles at C and
// D; one triangle on each side gives A and B valence 5.
TEST(BooleanBand, RefinementFlipsTheBandsEdgesByTheirAngles)
{
  struct Case {
    const char* what;
    uint8_t quad, selection;
    bool flips, redraw;
  } cases[] = {{"band A", LabelABand | 3, LabelABand, true, true},
               {"band B only", LabelBBand, LabelABand, false, true},
               {"bits outside the mask", LabelABand | 2, 33, false, false}};
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildMesh(m,
              {{-1, 0, 0},
               {1, 0, 0},
               {0, 0.2f, 0},
               {0, -0.2f, 0},
               {-1, 1, 0},
               {1, 1, 0},
               {1, -1, 0},
               {-1, -1, 0}},
              {{0, 1, 2}, {1, 0, 3}, {0, 2, 4}, {2, 1, 5}, {3, 0, 7}, {1, 3, 6}});
    m.groupingTris = {c.quad, c.quad, LabelA, LabelA, LabelA, LabelA};
    m.FNeedRenderUpdate = 0;
    int32_t added = -1;
    m.RefineRemeshMeshBoolean(c.selection, 10.0f, added);
    EXPECT_EQ(added, 0) << c.what << ": no edge is longer than 40 / 3";
    EXPECT_EQ(Joined(m, 2, 3) && !Joined(m, 0, 1), c.flips) << c.what;
    EXPECT_EQ(m.needRenderUpdate() != 0, c.redraw) << c.what;
    EXPECT_EQ(m.TriangleCount(), 6) << c.what;
  }
}

// A flood stops at its own band, and a retaining flood at former band too; a removing flood
// passes through former band.
TEST(BooleanClassify, FloodStopsAtItsBand)
{
  // A strip of five triangles 0..4 in a row.
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}, {0, 3, 0}},
            {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4}, {4, 5, 6}});
  for (uint8_t label : {LabelAKept, LabelAGone}) {
    m.groupingTris = {LabelA, LabelAKept, LabelA, LabelABand, LabelA};
    EXPECT_EQ(FloodLabel(m, 0, label), label == LabelAKept ? 1 : 3);
    EXPECT_EQ(m.groupingTris[4], LabelA) << "beyond the band";
    EXPECT_EQ(m.groupingTris[3], LabelABand);
  }
}

// A seed of A whose corners lie one on each side of the crossing triangle of B and one in
// its plane (x = 3 y / 2) votes 0, which counts with the positive votes: removed in
// a union, retained in a difference and an intersection.
TEST(BooleanClassify, AVoteOfZeroCountsAsNotOutside)
{
  struct Case {
    int32_t mode;
    uint8_t label;
  } cases[] = {{0, LabelAGone}, {1, LabelAKept}, {2, LabelAKept}};
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildMesh(m,
              {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {-3, -2, -5}, {6, 4, -5}, {1.5f, 1, 10}},
              {{0, 1, 2}, {1, 3, 2}, {4, 5, 6}});
    m.groupingTris = {LabelA, LabelABand, LabelBBand};
    TBooleanWork w(m, c.mode, nullptr);
    ASSERT_TRUE(ClassifyPieces(w));
    EXPECT_EQ(Label(m, 0), c.label) << "mode " << c.mode;
    EXPECT_EQ(Label(m, 1), LabelABand);
  }
}

// Two band triangles of B with the same corners in opposite order cross the seed's
// neighbour at the same centroid distance but vote oppositely (the seed has two corners on
// the low side of x = 1.5 and one on the high side): the lower index decides.
TEST(BooleanClassify, OfPartnersAtEqualDistanceTheFirstDecides)
{
  const std::array<int32_t, 3> facingPlusX{4, 5, 6}, facingMinusX{7, 9, 8};
  struct Case {
    std::array<int32_t, 3> first, second;
    uint8_t label;  // in a union: a vote of +1 removes, -1 retains
  } cases[] = {{facingPlusX, facingMinusX, LabelAGone}, {facingMinusX, facingPlusX, LabelAKept}};
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildMesh(m,
              {{0, 0, 0},
               {2, 0, 0},
               {1, 1, 0},
               {2, 2, 0},
               {1.5f, -5, -5},
               {1.5f, 5, -5},
               {1.5f, 0, 10},
               {1.5f, -5, -5},
               {1.5f, 5, -5},
               {1.5f, 0, 10}},
              {{0, 1, 2}, {1, 3, 2}, c.first, c.second});
    m.groupingTris = {LabelA, LabelABand, LabelBBand, LabelBBand};
    TBooleanWork w(m, 0, nullptr);
    ASSERT_TRUE(ClassifyPieces(w));
    EXPECT_EQ(Label(m, 0), c.label);
  }
}

using Triangle = std::array<vectord3, 3>;

// The segment where triangle t meets the plane of triangle p, as parameters along the
// direction dir of the two planes' common line; false when t does not reach the plane.
bool SpanOnLine(const Triangle& t, const Triangle& p, const vectord3& dir, double& lo, double& hi)
{
  const vectord3 n = VectorCross3D(VectorSub3D(p[1], p[0]), VectorSub3D(p[2], p[0]));
  double d[3];
  for (size_t k = 0; k < 3; ++k) d[k] = VectorDot3D(n, VectorSub3D(t[k], p[0]));
  lo = 1e300, hi = -1e300;
  for (size_t k = 0; k < 3; ++k) {
    const size_t l = (k + 1) % 3;
    if ((d[k] < 0) == (d[l] < 0)) continue;
    const double s = d[k] / (d[k] - d[l]);
    const double u = VectorDot3D(dir, VectorAdd3D(t[k], VectorScale3D(VectorSub3D(t[l], t[k]), s)));
    lo = std::min(lo, u), hi = std::max(hi, u);
  }
  return lo <= hi;
}

// Length of the segment two crossing triangles share.
double CrossingLength(const Triangle& a, const Triangle& b)
{
  const vectord3 na = VectorCross3D(VectorSub3D(a[1], a[0]), VectorSub3D(a[2], a[0]));
  const vectord3 nb = VectorCross3D(VectorSub3D(b[1], b[0]), VectorSub3D(b[2], b[0]));
  const vectord3 dir = VectorNormalize3D(VectorCross3D(na, nb));
  double alo = 0, ahi = 0, blo = 0, bhi = 0;
  if (!SpanOnLine(a, b, dir, alo, ahi) || !SpanOnLine(b, a, dir, blo, bhi)) return 0;
  return std::max(0.0, std::min(ahi, bhi) - std::max(alo, blo));
}

// The band found on OpenSCAD's solids holds every crossing: the segments its crossing pairs
// share add up to the length of VTK's crossing curve (vtkIntersectionPolyDataFilter).
TEST(BooleanBand, BandHoldsTheWholeCrossingCurve)
{
  for (const std::string name : {"spheres", "cubes", "cylinder_cube"}) {
    SCOPED_TRACE(name);
    TMeshSurface m, b;
    LoadSolidOff(m, name + "_a");
    LoadSolidOff(b, name + "_b");
    std::ifstream refs(std::string(MORVANE_TEST_DATA) + "/mesh/solid/references.txt");
    std::string line, solid, op;
    double volume = 0, reference = 0;
    while (std::getline(refs, line))
      if (line.rfind(name + " union", 0) == 0) std::istringstream(line) >> solid >> op >> volume >> reference;
    ASSERT_GT(reference, 0);
    const int32_t firstB = m.TriangleCount();
    ASSERT_TRUE(m.UnionMesh(b));
    for (int32_t t = firstB; t < m.TriangleCount(); ++t) SetLabel(m, t, LabelB);
    TBooleanWork w(m, 0, nullptr);
    ASSERT_TRUE(MarkIntersectingTriangles(w, LabelA, LabelB, LabelABand, LabelBBand));
    double length = 0;
    for (int32_t f = 0; f < firstB; ++f) {
      if (Label(m, f) != LabelABand) continue;
      for (int32_t g = firstB; g < m.TriangleCount(); ++g)
        if (Label(m, g) == LabelBBand && TrianglesCross(Corners(m, f), Corners(m, g)))
          length += CrossingLength(Corners(m, f), Corners(m, g));
    }
    EXPECT_NEAR(length / reference, 1.0, 1e-6);
  }
}

}  // namespace

namespace {

// OpenSCAD's union of the two spheres (tests/data/mesh/solid/references.txt).
double SpheresUnionReference()
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/solid/references.txt");
  std::string line, name, op;
  double volume = 0;
  while (std::getline(in, line))
    if (std::istringstream(line) >> name >> op >> volume && name == "spheres" && op == "union")
      return volume;
  return 0;
}

}  // namespace

// The band stages run one after another on two crossing spheres as the band-based union
// chains them: a band refined to the seam width, every bordering piece labelled (a kept and a
// dropped one on each input), a rung per stretch of the future cut edges, the band deleted
// and the two cut edges zipped and closed into one closed surface whose volume is OpenSCAD's
// within the seam strip's share.
TEST(BooleanBandStages, ChainedTheyCloseTheSeamOfTwoSpheres)
{
  TMeshSurface m, b;
  LoadSolidOff(m, "spheres_a");
  LoadSolidOff(b, "spheres_b");
  const int32_t firstB = m.TriangleCount();
  ASSERT_TRUE(m.UnionMesh(b));
  for (int32_t t = firstB; t < m.TriangleCount(); ++t) m.groupingTris[size_t(t)] = LabelB;
  TBooleanWork w(m, 0, nullptr);
  ASSERT_TRUE(MarkIntersectingTriangles(w, LabelA, LabelB, LabelABand, LabelBBand));
  ASSERT_TRUE(RefineBands(w, 2.0));
  ASSERT_TRUE(ClassifyPieces(w));
  EXPECT_TRUE(PiecesOnBothSides(w));
  BuildSeamPairs(w);
  EXPECT_GT(w.pairs.size(), 20u);
  bool ok = false;
  const std::vector<int32_t> cut = RemoveBandAndPieces(w, ok);
  ASSERT_TRUE(ok);
  ASSERT_FALSE(cut.empty());
  const size_t firstNew = m.edges.size();
  ZipSeams(w);
  CloseSeamHoles(w, cut, firstNew);
  EXPECT_EQ(OpenHalfEdges(m), 0);
  EXPECT_NEAR(SignedVolume(m) / SpheresUnionReference(), 1.0, 5e-4);
}

namespace {

// A fan of A around the origin a: band triangles t0 (x > 0) and t1 (x < 0), both with the
// corner a, and a kept triangle sharing a's edge with t1 (so a, and t1's far corner
// (-4, 0, 0), stay on A's cut edge); far off, a band triangle t2 with no kept neighbour.
// B: an upright band triangle across each of t0, t1, t2, each sharing its lower edge with a
// kept B triangle; with t1Nearer the lower corner of the one across t1 moves nearer to a.
void BuildSeamFixture(TMeshSurface& m, bool t1Nearer)
{
  const vector3 r0 = t1Nearer ? vector3{-0.5f, 0.5f, -1} : vector3{-1, 1, -1};
  const std::vector<vector3> pts = {
      {0, 0, 0},   {4, 0, 0},  {0, 4, 0},        {-4, 0, 0},  {0, -4, 0},  // A fan
      {1, 1, -1},  {1, 1, 1},  {2, 1.5f, 0.2f},  {1, -3, 0},  // B on t0
      r0,          {-1, 1, 1}, {-2, 1.5f, 0.2f}, {-1, -3, 0},  // B on t1
      {10, 0, 0},  {14, 0, 0}, {10, 4, 0},  // t2
      {11, 1, -1}, {11, 1, 1}, {12, 1.5f, 0.2f}, {11, -3, 0}};  // B on t2
  BuildMesh(m, pts,
            {{0, 1, 2},
             {0, 2, 3},
             {0, 3, 4},
             {5, 6, 7},
             {6, 5, 8},
             {9, 10, 11},
             {10, 9, 12},
             {13, 14, 15},
             {16, 17, 18},
             {17, 16, 19}});
  m.groupingTris = {LabelABand, LabelABand, LabelAKept, LabelBBand, LabelBKept,
                    LabelBBand, LabelBKept, LabelABand, LabelBBand, LabelBKept};
}

bool SamePosition(const TMeshSurface& m, int32_t v, const vector3& p)
{
  return v >= 0 && m.vertices[size_t(v)].x == p[0] && m.vertices[size_t(v)].y == p[1] &&
         m.vertices[size_t(v)].z == p[2];
}

}  // namespace

// Both band triangles find a (squared distance 3 to the B corners across t0; 3 or 1.5 to those
// across t1): the later pair takes the earlier one's place only when strictly closer; t2,
// whose corners touch no kept A triangle, gives none. After the removal the pair names the
// renumbered vertices at the positions it recorded.
TEST(BooleanSeamPairs, OnePairPerVertexTheCloserInPlace)
{
  for (bool t1Nearer : {false, true}) {
    TMeshSurface m;
    BuildSeamFixture(m, t1Nearer);
    TBooleanWork w(m, 0, nullptr);
    BuildSeamPairs(w);
    ASSERT_EQ(w.pairs.size(), 1u) << t1Nearer;
    const TPair pair = w.pairs[0];
    EXPECT_EQ(pair.coord[0], (vector3{0, 0, 0}));
    EXPECT_EQ(pair.coord[1], t1Nearer ? (vector3{-0.5f, 0.5f, -1}) : (vector3{1, 1, -1}));
    EXPECT_EQ(pair.e0to1, -1);
    EXPECT_EQ(pair.e1to0, -1);
    EXPECT_TRUE(w.bv.Nodes().empty()) << "the hierarchy is emptied";
    bool ok = false;
    RemoveBandAndPieces(w, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(m.TriangleCount(), 4) << "the kept triangles stay";
    EXPECT_TRUE(SamePosition(m, w.pairs[0].vidx[0], pair.coord[0]));
    EXPECT_TRUE(SamePosition(m, w.pairs[0].vidx[1], pair.coord[1]));
  }
}

namespace {

// A kept triangle K of A with band triangles on two of its edges: t0 (edge a1-c), t1 (edge
// a2-c), and t2 beside t0 round a1 = (0, 0, 0); a2 = (10, 0, 0), c far off. Each B band
// triangle stands across one of them, tall along z so that only its corner b at z = -1
// lies near A, and shares an edge at that corner with a kept B triangle: b1 = (-2, -3, -1)
// across t0; b2 = (2, 1, -1) across t1 and, through a second triangle, across t2.
void BuildTakenEndsFixture(TMeshSurface& m)
{
  const std::vector<vector3> pts = {
      {0, 0, 0},    {10, 0, 0},         {5, -50, 0},      {-5, 0, 0},    {15, 0, 0},  // A
      {0, 5, 0},  // t2's tip
      {-2, -3, -1}, {-2.5f, -3, 30},    {-2, -4, -30},    {-2, 10, -30},  // b1 across t0
      {2, 1, -1},   {12, -2, 30},       {12, -2.5f, -30}, {20, 10, -30},  // b2 across t1
      {-1, 1, 30},  {-1.5f, 1.5f, -30}, {-20, 10, -30}};  // b2 across t2
  BuildMesh(m, pts,
            {{0, 2, 3},
             {2, 1, 4},
             {0, 3, 5},
             {0, 1, 2},
             {6, 7, 8},
             {6, 8, 9},
             {10, 11, 12},
             {10, 12, 13},
             {10, 14, 15},
             {10, 15, 16}});
  m.groupingTris = {LabelABand, LabelABand, LabelABand, LabelAKept, LabelBBand,
                    LabelBKept, LabelBBand, LabelBKept, LabelBBand, LabelBKept};
}

}  // namespace

// t0 pairs a1 with b1 (squared distance 14), t1 pairs a2 with b2 (66); t2's nearest, a1
// with b2 (6), is closer than both, yet both its ends belong to pairs already: it is
// dropped and neither pair changes.
TEST(BooleanSeamPairs, APairWhoseEndsAreBothTakenIsDropped)
{
  TMeshSurface m;
  BuildTakenEndsFixture(m);
  TBooleanWork w(m, 0, nullptr);
  BuildSeamPairs(w);
  ASSERT_EQ(w.pairs.size(), 2u);
  EXPECT_EQ(w.pairs[0].coord[0], (vector3{0, 0, 0}));
  EXPECT_EQ(w.pairs[0].coord[1], (vector3{-2, -3, -1}));
  EXPECT_EQ(w.pairs[1].coord[0], (vector3{10, 0, 0}));
  EXPECT_EQ(w.pairs[1].coord[1], (vector3{2, 1, -1}));
}

// Points where two meshes meet, built exactly from vertices: hand-worked constructions whose
// coordinates Double cannot hold, compared and oriented exactly.
namespace {

// The diagonal line L from (0, 0, 0) to (1, 1, 1) meets the plane x + y + z = 1 at (1/3, 1/3,
// 1/3); the line M from (1, 0, 0) to (0, 1/2, 1/2) lies in that plane and crosses L there too.
// The two constructions are one point: equal on every axis, on one line with L's ends, and on
// the same side of every line as each other; the plane x = 1/2 (through (1/2, 0, 0), (1/2, 1,
// 0), (1/2, 0, 1)) meets L at (1/2, 1/2, 1/2), beyond them.
TEST(CrossingPoints, OnePointBuiltTwoWaysIsOnePoint)
{
  const std::vector<vectord3> pos{{0, 0, 0},   {1, 1, 1},   {1, 0, 0},   {0, 1, 0},
                                  {0, 0, 1},   {0, 0.5, 0.5}, {0.5, 0, 0}, {0.5, 1, 0},
                                  {0.5, 0, 1}, {1, 0, 1}};
  const TCrossGeometry g(pos);
  const TCrossPoint byPlane = g.EdgeFace(0, 1, 2, 3, 4), byLine = g.EdgeEdge(0, 1, 2, 5);
  const TCrossPoint half = g.EdgeFace(0, 1, 6, 7, 8);
  ASSERT_NE(byPlane.weightSign, 0);
  ASSERT_NE(byLine.weightSign, 0);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(g.CompareOnAxis(byPlane, byLine, axis), 0);
    EXPECT_EQ(g.CompareOnAxis(byPlane, half, axis), 1);
    EXPECT_NEAR(g.Approximate(byLine)[size_t(axis)], 1.0 / 3, 1e-16);
    EXPECT_EQ(g.Orient2D(TCrossGeometry::Vertex(0), byPlane, TCrossGeometry::Vertex(1), axis), 0);
    EXPECT_EQ(g.Orient2D(TCrossGeometry::Vertex(0), byLine, half, axis), 0);
  }
  // Against the line from (1, 0, 0) to (1, 0, 1), seen down each axis.
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(g.Orient2D(TCrossGeometry::Vertex(2), TCrossGeometry::Vertex(9), byPlane, axis),
              g.Orient2D(TCrossGeometry::Vertex(2), TCrossGeometry::Vertex(9), byLine, axis));
  // Along the line where the planes x + y + z = 1 and x = 1/2 meet (direction (0, 1, -1) up
  // to sign), the points (1/2, 0, 1/2) and (1/2, 1/2, 0) lie apart, each on the other's side.
  const TCrossPoint p = g.EdgeFace(2, 4, 6, 7, 8), q = g.EdgeFace(2, 3, 6, 7, 8);
  const int forward = g.CompareAlongPlanes(p, q, {2, 3, 4}, {6, 7, 8});
  EXPECT_NE(forward, 0);
  EXPECT_EQ(g.CompareAlongPlanes(q, p, {2, 3, 4}, {6, 7, 8}), -forward);
  EXPECT_EQ(g.CompareAlongPlanes(p, p, {2, 3, 4}, {6, 7, 8}), 0);
}

// A line parallel to the plane has no crossing: the weight is null.
TEST(CrossingPoints, ParallelLineHasNoCrossing)
{
  const std::vector<vectord3> pos{{0, 0, 2}, {1, 1, 2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const TCrossGeometry g(pos);
  EXPECT_EQ(g.EdgeFace(0, 1, 2, 3, 4).weightSign, 0);
}

}  // namespace

namespace {

// A's cut edge a0 a1 a2 on y = 0 (triangles below it) and B's b0 b1 b2 on y = 1, moved
// sideways by shift (triangles above it), paired vertex by vertex from the right.
void BuildFacingStrips(TMeshSurface& m, TBooleanWork& w, float shift)
{
  const float s = shift;
  BuildMesh(m,
            {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0.5f, -1, 0}, {1.5f, -1, 0},
             {s, 1, 0}, {1 + s, 1, 0}, {2 + s, 1, 0}, {0.5f + s, 2, 0}, {1.5f + s, 2, 0}},
            {{0, 3, 1}, {1, 4, 2}, {3, 4, 1}, {5, 6, 8}, {6, 7, 9}, {8, 6, 9}});
  for (int32_t k : {2, 1, 0}) {
    TPair p;
    p.vidx = {k, 5 + k};
    w.pairs.push_back(p);
  }
}

// The third vertex of each strip's first triangle shows which side advanced: the
// better-shaped triangle wins and A on a tie. Strips twin their shared rungs, and the
// strips close every opening of the two facing strips.
TEST(BooleanZip, StripsTakeTheBetterTriangleAndShareRungs)
{
  struct Case {
    float shift;
    int32_t firstThird;
  } cases[] = {{0, 1}, {-0.5f, 1}, {0.5f, 6}};
  for (const Case& c : cases) {
    TMeshSurface m;
    TBooleanWork w(m, 0, nullptr);
    BuildFacingStrips(m, w, c.shift);
    const int32_t firstNew = int32_t(m.edges.size());
    ZipSeams(w);
    const TPair &p0 = w.pairs[0], &p1 = w.pairs[1];
    ASSERT_EQ(p0.e0to1, firstNew) << c.shift;
    EXPECT_EQ(m.edges[size_t(firstNew)].v, 7) << "the first triangle starts at the pair";
    EXPECT_EQ(m.edges[size_t(firstNew + 1)].v, c.firstThird) << c.shift;
    EXPECT_EQ(m.edges[size_t(firstNew + 2)].v, 2);
    ASSERT_GE(p1.e0to1, 0);
    EXPECT_EQ(m.edges[size_t(p1.e0to1)].e, p1.e1to0) << "rung twinned both ways";
    EXPECT_EQ(m.edges[size_t(p1.e1to0)].e, p1.e0to1);
    for (size_t h = 0; h < m.edges.size(); ++h) {
      if (m.edges[h].e < 0) continue;
      EXPECT_EQ(m.edges[size_t(m.edges[h].e)].e, int32_t(h)) << h;
    }
    EXPECT_EQ(OpenHalfEdges(m), 0) << c.shift;
  }
}

// A pair that lost a vertex with the removed pieces joins nothing; the others still zip.
TEST(BooleanZip, PairsWithoutAVertexArePassedOver)
{
  TMeshSurface m;
  TBooleanWork w(m, 0, nullptr);
  BuildFacingStrips(m, w, 0);
  TPair lost;
  lost.vidx = {-1, 6};
  w.pairs.insert(w.pairs.begin() + 1, lost);
  const size_t firstNew = m.edges.size();
  ZipSeams(w);
  CloseSeamHoles(w, {}, firstNew);
  EXPECT_EQ(w.pairs[1].e0to1, -1);
  EXPECT_EQ(OpenHalfEdges(m), 0);
}

// Two pairs on A's vertex 2: the strip from the first to the second advances on B alone, a
// single triangle of the fan at 2, whose last rung the second strip takes as its first's twin.
TEST(BooleanZip, AVertexOfTwoPairsFansBetweenThem)
{
  TMeshSurface m;
  TBooleanWork w(m, 0, nullptr);
  BuildFacingStrips(m, w, 0);
  w.pairs[1].vidx = {2, 6};
  w.pairs[2].vidx = {1, 5};
  const auto firstNew = int32_t(m.edges.size());
  ZipSeams(w);
  const TPair &p0 = w.pairs[0], &p1 = w.pairs[1];
  EXPECT_EQ(p0.e0to1, firstNew);
  EXPECT_EQ(m.edges[size_t(firstNew)].v, 7);
  EXPECT_EQ(m.edges[size_t(firstNew + 1)].v, 6);
  EXPECT_EQ(m.edges[size_t(firstNew + 2)].v, 2);
  EXPECT_EQ(p1.e1to0, firstNew + 2);
  EXPECT_EQ(p1.e0to1, firstNew + 3);
  EXPECT_EQ(m.edges[size_t(p1.e0to1)].e, p1.e1to0);
  EXPECT_EQ(m.edges[size_t(p1.e1to0)].e, p1.e0to1);
}

// One pair on two lone triangles: its strip runs from the pair to itself, a fan from A's
// vertex round the whole of B's loop that closes on itself through its first and last rungs,
// while A's loop stays open.
TEST(BooleanZip, ASinglePairFansRoundTheOtherLoopAndClosesOnItself)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2}},
            {{0, 1, 2}, {3, 4, 5}});
  TBooleanWork w(m, 0, nullptr);
  TPair pair;
  pair.vidx = {0, 3};
  w.pairs.push_back(pair);
  const auto firstNew = int32_t(m.edges.size());
  ZipSeams(w);
  ASSERT_EQ(int32_t(m.edges.size()), firstNew + 9) << "one triangle per side of B's loop";
  for (int32_t l = firstNew; l < firstNew + 9; l += 3)
    EXPECT_EQ(m.edges[size_t(l + 2)].v, 0) << "every triangle has A's vertex";
  const TPair& p = w.pairs[0];
  EXPECT_EQ(p.e0to1, firstNew);
  EXPECT_EQ(p.e1to0, firstNew + 8);
  EXPECT_EQ(m.edges[size_t(p.e0to1)].e, p.e1to0);
  EXPECT_EQ(m.edges[size_t(p.e1to0)].e, p.e0to1);
  for (int32_t h = 3; h < 6; ++h) EXPECT_GE(m.edges[size_t(h)].e, firstNew) << "B's side " << h;
  EXPECT_EQ(OpenHalfEdges(m), 3) << "A's loop";
}

// Two lone triangles turned the same way, paired corner by corner: A's cut edge and B's
// run in the same sense, so no pair finds a common next pair and no strip is built. The
// hole closing then traces from the first pair along A's loop back to its A vertex and
// stitches that loop once; the other pairs find no open boundary left at their A vertex,
// and B stays open.
TEST(BooleanZip, AnOpeningWithoutAStripIsStitchedOnce)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2}},
            {{0, 1, 2}, {3, 4, 5}});
  TBooleanWork w(m, 0, nullptr);
  for (int32_t k = 0; k < 3; ++k) {
    TPair pair;
    pair.vidx = {k, 3 + k};
    w.pairs.push_back(pair);
  }
  const size_t firstNew = m.edges.size();
  ZipSeams(w);
  ASSERT_EQ(m.edges.size(), firstNew) << "no pair has a common next pair";
  CloseSeamHoles(w, {}, firstNew);
  EXPECT_EQ(m.edges.size(), firstNew + 3) << "one stitch of A's three-sided loop";
  EXPECT_EQ(w.pairs[0].e0to1, 0) << "marked as closed";
  EXPECT_EQ(w.pairs[1].e0to1, -1);
  EXPECT_EQ(w.pairs[2].e0to1, -1);
  for (size_t h = 0; h < 3; ++h) EXPECT_GE(m.edges[h].e, int32_t(firstNew)) << "A's side " << h;
  for (size_t h = 3; h < 6; ++h) EXPECT_LT(m.edges[h].e, 0) << "B's side " << h;
  EXPECT_EQ(OpenHalfEdges(m), 3);
}

}  // namespace
