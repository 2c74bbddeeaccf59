#include <gtest/gtest.h>

#include "document/elements/presentation_slide.h"
#include "render/draw_pass.h"
#include "render/shapes2d/shape_canvas.h"
#include "render/spline/poly_spline.h"

namespace {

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

TEST(SplinePresentation, ClosedSplinesReturnToTheirStartAndDegenerateOnesExportNothing)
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

  spline.vertices = {{5, 5, 0, &a}, {5, 5, 0, &b}};  // one distinct point
  DrawPPT(spline);
  EXPECT_EQ(scope.slide.Shapes.size(), 1u);
}

}  // namespace
