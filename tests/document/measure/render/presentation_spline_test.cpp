#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "document/elements/presentation_slide.h"
#include "framework/program/progress_gauge.h"
#include "render/draw_pass.h"
#include "render/shapes2d/shape_canvas.h"
#include "render/spline/poly_spline.h"

namespace {

struct Gauge : TProgressGauge {
  int32_t position = 0, max = 100;
  int32_t Position() const override { return position; }
  void SetPosition(int32_t p) override { position = p; }
  int32_t Max() const override { return max; }
  void SetMax(int32_t m) override { max = m; }
};

struct SlideScope {
  SlideScope() { pass->PresentationSlide = &slide; }
  TPresentationSlide slide;
  TDrawPassScope pass;
};

// A spline is exported at four intervals a segment. Two points give a straight cubic,
// so the samples fall at equal steps along the chord; the figure starts on the sample
// the spline code marks as a line and the segments run as curves where three spline
// samples meet. A vertex object listed twice switches to a straight run of lines.
TEST(SplinePresentation, NodesFollowTheSampleKinds)
{
  int a = 0, b = 0, c = 0;
  struct Case {
    const char* what;
    std::vector<TSplineVertex> vertices;
    std::vector<double> xs;
    int32_t firstEditing;
    std::vector<int32_t> segments;  // of the nodes after the first
  };
  const Case cases[] = {
      {"spline",
       {{10, 10, 0, &a}, {30, 10, 0, &b}},
       {10, 15, 20, 25, 30},
       msoEditingCorner,
       {msoSegmentLine, msoSegmentCurve, msoSegmentCurve, msoSegmentCurve}},
      {"spline then straight",
       {{10, 10, 0, &a}, {30, 10, 0, &b}, {30, 10, 0, &b}, {50, 10, 0, &c}},
       {10, 15, 20, 25, 30, 50},
       msoEditingAuto,
       {msoSegmentCurve, msoSegmentCurve, msoSegmentLine, msoSegmentLine, msoSegmentLine}},
  };
  const double u = CanvasUnitScale * PresentationPointsPerUnit;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SlideScope scope;
    TPolySpline spline;
    spline.vertices = k.vertices;
    DrawPPT(spline);
    ASSERT_EQ(scope.slide.Shapes.size(), 1u);
    const TSlideEntry& e = scope.slide.Shapes[0];
    ASSERT_EQ(e.shape.Points.size(), k.xs.size());
    ASSERT_EQ(e.nodes.size(), k.xs.size());
    for (size_t i = 0; i < k.xs.size(); ++i) {
      EXPECT_NEAR(e.shape.Points[i].x, k.xs[i] * u, 1e-5) << i;
      EXPECT_NEAR(e.shape.Points[i].y, 10 * u, 1e-5) << i;
      EXPECT_EQ(e.nodes[i].editingType, i == 0 ? k.firstEditing : msoEditingAuto) << i;
      if (i > 0) {
        EXPECT_EQ(e.nodes[i].segmentType, k.segments[i - 1]) << i;
      }
    }
  }
}

TEST(SplinePresentation, ClosedSplinesReturnToTheirStartAndDegenerateOnesOnlyStepTheBar)
{
  SlideScope scope;
  int a = 0, b = 0, c = 0;
  TPolySpline spline;
  spline.closed = true;
  spline.vertices = {{0, 0, 0, &a}, {40, 0, 0, &b}, {40, 40, 0, &c}};
  DrawPPT(spline);
  ASSERT_EQ(scope.slide.Shapes.size(), 1u);
  const TSlideEntry& e = scope.slide.Shapes[0];
  ASSERT_EQ(e.shape.Points.size(), 10u);  // 4 + 4 + 1 samples, then the start again
  EXPECT_EQ(e.shape.Points.back().x, e.shape.Points.front().x);
  EXPECT_EQ(e.shape.Points.back().y, e.shape.Points.front().y);
  EXPECT_EQ(e.nodes.back().segmentType, msoSegmentLine);

  // One distinct point makes no shape, but the bar steps for the shape it was counted as.
  Gauge gauge;
  TProgressGauge* savedBar = PresentationProgressBar;
  PresentationProgressBar = &gauge;
  spline.vertices = {{5, 5, 0, &a}, {5, 5, 0, &b}};
  DrawPPT(spline);
  PresentationProgressBar = savedBar;
  EXPECT_EQ(scope.slide.Shapes.size(), 1u);
  EXPECT_EQ(gauge.position, 1);
}

// The cyclic spline through the four quarter points of a circle: by symmetry every node's
// derivative is the tangent with length m, and the interior row 4hm = 3 * 2r (h = r sqrt 2)
// gives m h / 3 = r / 2. Each quarter is so the Bezier with inner control points half the
// radius along the end tangents, (1, 0), (1, 1/2), (1/2, 1), (0, 1) for the first at unit
// radius, sampled at Bernstein weights (27 27 9 1)/64, (1 3 3 1)/8 and (1 9 27 27)/64:
// (0.9140625, 0.3671875), (0.6875, 0.6875), (0.3671875, 0.9140625).
TEST(SplinePresentation, QuarterCirclesOfACyclicSplineAreTheHalfRadiusBezier)
{
  const std::array<std::array<double, 2>, 4> quarter = {
      {{1, 0}, {0.9140625, 0.3671875}, {0.6875, 0.6875}, {0.3671875, 0.9140625}}};
  const double r = 100, cx = 200, cy = 300;
  int a = 0, b = 0, c = 0, d = 0;
  TPolySpline spline;
  spline.endConditions = cbec_cyclic;
  spline.closed = true;
  spline.vertices = {{cx + r, cy, 0, &a},
                     {cx, cy + r, 0, &b},
                     {cx - r, cy, 0, &c},
                     {cx, cy - r, 0, &d},
                     {cx + r, cy, 0, &a}};
  spline.grInfo.penColor = 0xFF0000FFu;
  Gauge gauge;
  gauge.position = 3;
  TProgressGauge* savedBar = PresentationProgressBar;
  PresentationProgressBar = &gauge;
  SlideScope scope;
  DrawPPT(spline);
  PresentationProgressBar = savedBar;

  ASSERT_EQ(scope.slide.Shapes.size(), 1u);
  const TSlideEntry& e = scope.slide.Shapes[0];
  // 4 samples a quarter and the start again; it already closes the figure.
  ASSERT_EQ(e.shape.Points.size(), 17u);
  ASSERT_EQ(e.nodes.size(), 17u);
  const double u = CanvasUnitScale * PresentationPointsPerUnit;
  for (size_t i = 0; i < 17; ++i) {
    // Quarter k is the first turned by k * 90 degrees: (x, y) -> (-y, x) each time.
    std::array<double, 2> p = quarter[i % 4];
    for (size_t k = 0; k < (i / 4) % 4; ++k) p = {-p[1], p[0]};
    EXPECT_NEAR(e.shape.Points[i].x, (cx + r * p[0]) * u, 1e-4) << i;
    EXPECT_NEAR(e.shape.Points[i].y, (cy + r * p[1]) * u, 1e-4) << i;
    const int32_t segment = i < 2 ? msoSegmentLine : msoSegmentCurve;
    if (i > 0) {
      EXPECT_EQ(e.nodes[i].segmentType, segment) << i;
    }
  }
  EXPECT_EQ(e.nodes[0].editingType, msoEditingCorner);
  EXPECT_EQ(e.shape.Line.ForeColorRGB, PresentationColor(spline.grInfo.penColor));
  EXPECT_EQ(gauge.position, 4);
}

}  // namespace
