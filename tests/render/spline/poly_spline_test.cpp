/*
 * Checks the points TPolySpline samples along its curve and the pixels it draws from them. A test
 * sets vertices and end condition, calls SplinePoints or SplinePointsCombi, and compares the
 * result with a reference file, hand-worked positions or a second curve. A negative step -n cuts
 * the stretch between two vertices into n parts, a positive one is a spacing along the chord, and
 * 0 keeps the vertices alone. The drawing tests change global scale settings, which they put back
 * themselves.
 */
#include "render/spline/poly_spline.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "framework/graphics/drawing_defaults.h"
#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"

namespace {

// Leaves the object pointer of each vertex at its default; tests that depend on object identity
// write their vertices out instead.
std::vector<TSplineVertex> Vertices(std::initializer_list<std::array<double, 3>> pts)
{
  std::vector<TSplineVertex> v;
  for (const auto& p : pts) v.push_back({p[0], p[1], p[2]});
  return v;
}

// The end condition is kept as the number of its TCubicSplineEndCondition value, and the step goes
// to SplinePoints unchanged.
struct ReferenceCase {
  std::string name;
  int ends = 0;
  int step = 0;
  std::vector<TSplineVertex> vertices;
  std::vector<std::array<double, 3>> samples;
};

// Samples of scipy's CubicSpline (tests/tools/render_spline_reference.py).
std::vector<ReferenceCase> ReadReference()
{
  // A file that cannot be opened gives an empty list, which the caller's check on the number of
  // cases turns into a failure.
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/render/spline/spline_reference.txt");
  std::vector<ReferenceCase> cases;
  std::string word;
  // A case starts with a label word that is read and dropped, as are the words before the two
  // counts. The loop ends when no further label can be read.
  while (in >> word) {
    ReferenceCase c;
    size_t n = 0;
    in >> c.name >> c.ends >> c.step >> word >> n;
    for (size_t i = 0; i < n; ++i) {
      TSplineVertex v;
      in >> v.x >> v.y >> v.z;
      c.vertices.push_back(v);
    }
    in >> word >> n;
    c.samples.resize(n);
    for (auto& s : c.samples) in >> s[0] >> s[1] >> s[2];
    cases.push_back(std::move(c));
  }
  return cases;
}

TEST(PolySpline, SamplesMatchReferenceSplineForEveryEndCondition)
{
  const std::vector<ReferenceCase> cases = ReadReference();
  ASSERT_EQ(cases.size(), 5u);
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPolySpline s;
    s.vertices = c.vertices;
    s.endConditions = TCubicSplineEndCondition(c.ends);
    T1DIntegerArray noSegments;
    const TSplinePoints pts = s.SplinePoints(c.step, noSegments);
    // Stops here on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(pts.size(), c.samples.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NEAR(pts[i].x, c.samples[i][0], 1e-9) << i;
      EXPECT_NEAR(pts[i].y, c.samples[i][1], 1e-9) << i;
      EXPECT_NEAR(pts[i].z, c.samples[i][2], 1e-9) << i;
      EXPECT_TRUE(pts[i].isSpline);
      // preIdx and postIdx are offsets to the neighbouring samples, -1 and 1 inside the run, and 0
      // where the run has no neighbour on that side.
      EXPECT_EQ(pts[i].preIdx, i == 0 ? 0 : -1);
      EXPECT_EQ(pts[i].postIdx, i + 1 == pts.size() ? 0 : 1);
    }
    EXPECT_TRUE(noSegments.empty());
  }
}

TEST(PolySpline, TwoPointsGiveEvenlySpacedStraightSamples)
{
  for (TCubicSplineEndCondition ends : {cbec_relax, cbec_clamped}) {
    TPolySpline s;
    s.endConditions = ends;
    s.vertices = Vertices({{0, 0, 0}, {8, 6, 0}});
    T1DIntegerArray seg;
    const TSplinePoints pts = s.SplinePoints(-4, seg);
    ASSERT_EQ(pts.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
      // Four steps to (8, 6) are (2, 1.5) each, and the end point makes the fifth sample. A cubic
      // with zero slope at both ends would crowd its samples there, so the even spacing matters
      // for cbec_clamped.
      EXPECT_NEAR(pts[i].x, 2.0 * i, 1e-12);
      EXPECT_NEAR(pts[i].y, 1.5 * i, 1e-12);
    }
  }
}

TEST(PolySpline, PositiveStepShrinksOnShortChordsAndStopsBeforeTheEnd)
{
  struct Case {
    double length;
    int step;
    std::vector<double> xs;
  };
  const Case cases[] = {
      {12, 10, {0, 3, 6, 9, 12}},  // chord under 4 steps: spacing 12/4, limit 11
      {50, 10, {0, 10, 20, 30, 40, 50}},  // 50 - 10/3 admits 40
      {53, 10, {0, 10, 20, 30, 40, 53}},  // 50 > 53 - 10/3
      {54, 10, {0, 10, 20, 30, 40, 50, 54}},
      {12, 0, {0, 12}},
  };
  // Multiples of the spacing are kept up to a third of a spacing before the end vertex, which then
  // closes the run. At length 54 the limit is 54 - 3.33 = 50.67 and 50 stays; at 53 it is 49.67
  // and 50 is dropped.
  for (const Case& c : cases) {
    TPolySpline s;
    s.vertices = Vertices({{0, 0, 0}, {c.length, 0, 0}});
    T1DIntegerArray seg;
    const TSplinePoints pts = s.SplinePoints(c.step, seg);
    ASSERT_EQ(pts.size(), c.xs.size()) << c.length;
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_NEAR(pts[i].x, c.xs[i], 1e-12) << c.length;
  }
  TPolySpline far;
  far.vertices = Vertices({{0, 0, 0}, {1e6, 0, 0}});
  T1DIntegerArray seg;
  // Spacing 1 over this length would need about a million samples, so the count has to be capped.
  EXPECT_EQ(far.SplinePoints(1, seg).size(), 1001u + 2u);
}

TEST(PolySpline, SegmentArrayFilledOnlyWhenPassedNonEmpty)
{
  TPolySpline s;
  s.vertices = Vertices({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 5}});
  T1DIntegerArray empty;
  s.SplinePoints(-4, empty);
  EXPECT_TRUE(empty.empty());
  // What the array holds does not matter, only that it is not empty: the 7 is replaced by the
  // result.
  T1DIntegerArray one{7};
  const TSplinePoints pts = s.SplinePoints(-4, one);
  // Four steps per segment put the segment starts at samples 0, 4 and 8. The last vertex, sample
  // 12, starts no segment and is not listed.
  EXPECT_EQ(one, (T1DIntegerArray{0, 4, 8}));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pts[one[i]].x, s.vertices[i].x);
}

TEST(PolySpline, DegenerateInputGivesNoSamples)
{
  struct Case {
    const char* what;
    TCubicSplineEndCondition ends;
    std::vector<TSplineVertex> vertices;
  };
  // Equal neighbours merge first, so the repeated point counts as one vertex and the repeated
  // cyclic pair as two, too few for a cyclic curve. A single NaN empties the whole curve, not just
  // the part around it.
  const Case cases[] = {
      {"none", cbec_relax, {}},
      {"one", cbec_relax, Vertices({{1, 2, 3}})},
      {"repeated", cbec_clamped, Vertices({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}})},
      {"cyclic pair", cbec_cyclic, Vertices({{0, 0, 0}, {5, 0, 0}})},
      {"cyclic pair repeated", cbec_cyclic, Vertices({{0, 0, 0}, {5, 0, 0}, {5, 0, 0}})},
      {"not finite", cbec_relax, Vertices({{0, 0, 0}, {NAN, 0, 0}, {5, 5, 0}})},
  };
  for (const Case& c : cases) {
    TPolySpline s;
    s.endConditions = c.ends;
    s.vertices = c.vertices;
    // Passed non-empty to ask for segment starts; without samples its size has to stay at one.
    T1DIntegerArray seg{0};
    EXPECT_TRUE(s.SplinePoints(-4, seg).empty()) << c.what;
    EXPECT_EQ(seg.size(), 1u) << c.what;
  }
}

TEST(PolySpline, ConsecutiveEqualVerticesCountAsOne)
{
  TPolySpline once, twice;
  once.vertices = Vertices({{0, 0, 0}, {10, 5, 0}, {20, 0, 0}});
  twice.vertices = Vertices({{0, 0, 0}, {10, 5, 0}, {10, 5, 0}, {20, 0, 0}});
  T1DIntegerArray a{0}, b{0};
  const TSplinePoints p = once.SplinePoints(-3, a), q = twice.SplinePoints(-3, b);
  ASSERT_EQ(p.size(), q.size());
  // Compared exactly: dropping the repeated vertex leaves the same three points and so the same
  // arithmetic.
  for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i].y, q[i].y);
  EXPECT_EQ(a, b);
}

// Marks of a sample: (x, isSpline, preIdx, postIdx).
struct Mark {
  double x;
  bool isSpline;
  int preIdx, postIdx;
};

TEST(PolySpline, SameObjectTwiceSwitchesBetweenSplineAndStraightRuns)
{
  // Only the addresses count, as the identity of the vertices' objects; the equal values show that
  // nothing is compared by content.
  const int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  TPolySpline s;
  // The doubled c ends the spline a-b-c and starts the straight run c-d-e, and the doubled e
  // switches back for the spline e-f.
  s.vertices = {{0, 0, 0, &a},  {10, 5, 0, &b}, {20, 0, 0, &c}, {20, 0, 0, &c},
                {30, 9, 0, &d}, {40, 0, 0, &e}, {40, 0, 0, &e}, {50, 3, 0, &f}};
  T1DIntegerArray seg{0};
  const TSplinePoints pts = s.SplinePointsCombi(0, seg);
  // Step 0 gives one sample per vertex and each doubled vertex appears once, so eight vertices
  // give six samples. The joints at 20 and 40 both count as straight, and each has preIdx 0
  // because a run starts there.
  const Mark expected[] = {{0, true, 0, 1},    {10, true, -1, 1}, {20, false, 0, 1},
                           {30, false, -1, 0}, {40, false, 0, 1}, {50, true, -1, 0}};
  ASSERT_EQ(pts.size(), std::size(expected));
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_EQ(pts[i].x, expected[i].x) << i;
    EXPECT_EQ(pts[i].isSpline, expected[i].isSpline) << i;
    EXPECT_EQ(pts[i].preIdx, expected[i].preIdx) << i;
    EXPECT_EQ(pts[i].postIdx, expected[i].postIdx) << i;
  }
  EXPECT_EQ(seg, (T1DIntegerArray{0}));  // the last spline run, indexed within itself
}

TEST(PolySpline, CombiWithoutRepeatedObjectsIsOneSplineAndSurvivesRepeatedSwitches)
{
  const int a = 0, b = 0;
  TPolySpline s;
  T1DIntegerArray seg;
  s.vertices = {{0, 0, 0, &a}};
  // A single vertex has no stretch to sample.
  EXPECT_TRUE(s.SplinePointsCombi(-2, seg).empty());

  s.vertices = Vertices({{0, 0, 0}, {10, 5, 0}, {20, 0, 0}});
  const TSplinePoints mixed = s.SplinePointsCombi(-2, seg), plain = s.SplinePoints(-2, seg);
  ASSERT_EQ(mixed.size(), plain.size());
  EXPECT_FALSE(mixed.front().isSpline);
  for (size_t i = 0; i < mixed.size(); ++i) EXPECT_EQ(mixed[i].y, plain[i].y);

  // a a a b: switch to straight, at once back to spline (nothing to end), spline a-b.
  s.vertices = {{0, 0, 0, &a}, {0, 0, 0, &a}, {0, 0, 0, &a}, {6, 8, 0, &b}};
  const TSplinePoints back = s.SplinePointsCombi(-2, seg);
  // The three equal vertices leave one start point, so step -2 gives (0, 0), the middle (3, 4) and
  // (6, 8).
  ASSERT_EQ(back.size(), 3u);
  EXPECT_NEAR(back[1].x, 3, 1e-12);
  EXPECT_NEAR(back[1].y, 4, 1e-12);
}

TEST(PolySpline, DrawsClosedFilledCurveOnCanvas)
{
  const int32_t savedScale = CanvasUnitScale;
  // Makes vertex coordinates equal to pixel positions.
  CanvasUnitScale = 1;
  Bitmap bitmap{60, 60, 0xFFFFFFFFu};
  TGPGraphics graphics{bitmap};
  TShapeCanvas canvas;
  canvas.graphics = &graphics;
  TPolySpline s;
  // The first vertex is repeated at the end, so the curve has a stretch for the fourth side too.
  s.vertices = Vertices({{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}, {10, 10, 0}});
  s.endConditions = cbec_cyclic;
  s.closed = true;
  s.grInfo.penColor = 0xFF0000FFu;
  s.grInfo.penWidth = 1;
  s.grInfo.isFilled = true;
  s.grInfo.brushColor = 0xFF00FF00u;
  s.Draw(canvas, vector3{0, 0, 1});
  CanvasUnitScale = savedScale;
  EXPECT_EQ(bitmap.Pixel(30, 30), 0xFF00FF00u);
  EXPECT_EQ(bitmap.Pixel(2, 2), 0xFFFFFFFFu);
  // The outline passes through the vertices: mostly pen blue at (50, 10).
  EXPECT_GT(bitmap.Pixel(50, 10) & 0xFFu, 0x80u);
  // The white background is full blue as well, so only a low green value tells the pen from the
  // background and the fill.
  EXPECT_LT((bitmap.Pixel(50, 10) >> 8) & 0xFFu, 0x80u);
}

TEST(PolySpline, ScreenPenKeepsItsWidthAtEveryZoom)
{
  const int32_t savedScale = CanvasUnitScale, savedZoom = DisplayZoomPermille;
  const double savedPpmm = MonitorPixelsPerMM;
  CanvasUnitScale = 1;
  MonitorPixelsPerMM = 0.5;
  struct Case {
    int32_t penUnits, zoom;
    bool wide;  // 8 units (painted 3 off the line) rather than 2
  };
  // With penUnits 1 the width is in screen pixels: 2 / 0.5 makes 4 units at zoom 1000, hence 8 at
  // 500 and 2 at 2000. With penUnits 0 the width stays 2 units.
  for (const Case c : {Case{0, 1000, false}, Case{1, 500, true}, Case{1, 2000, false}}) {
    DisplayZoomPermille = c.zoom;
    Bitmap bitmap{60, 60, 0xFFFFFFFFu};
    TGPGraphics graphics{bitmap};
    TShapeCanvas canvas;
    canvas.graphics = &graphics;
    TPolySpline s;
    s.vertices = Vertices({{10, 30, 0}, {50, 30, 0}});
    s.grInfo.penColor = 0xFF000000u;
    s.grInfo.penWidth = 2;
    s.grInfo.penUnits = c.penUnits;
    s.Draw(canvas);
    EXPECT_EQ(bitmap.Pixel(30, 30), 0xFF000000u) << c.zoom;
    // Three rows off the line lies within the 4 units that a pen of 8 covers on each side, and
    // outside the 1 unit of a pen of 2.
    EXPECT_EQ(bitmap.Pixel(30, 33) != 0xFFFFFFFFu, c.wide) << c.penUnits << " " << c.zoom;
  }
  CanvasUnitScale = savedScale;
  DisplayZoomPermille = savedZoom;
  MonitorPixelsPerMM = savedPpmm;
}

}  // namespace
