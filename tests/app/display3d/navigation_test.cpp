// The 3D mouse's response curve and the limits of the zoom step.

#include <QWidget>
#include <cmath>

#include <gtest/gtest.h>

#include "app/display3d/navigation.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "platform/input/multiaxis_input.h"
#include "support/fake_view3d_links.h"

namespace {

// The expected values follow sign(raw) × (|raw| / 350)^p, with p = 1, 2 and 2.5 for speeds 0, 1
// and 2. Half deflection, 175, thus gives 0.5, 0.25 and 0.1767767, and 700 at speed 1 gives 2² =
// 4, so values beyond 350 are not clamped.
TEST(MultiaxisShaping, RawValuesFollowTheSpeedsResponseCurve)
{
  struct TCase {
    int32_t raw;
    int32_t speed;
    float expected;
  };
  const TCase cases[] = {
      {350, 0, 1.0f},    {350, 1, 1.0f},    {350, 2, 1.0f},       {-350, 2, -1.0f},
      {175, 0, 0.5f},    {175, 1, 0.25f},   {-175, 1, -0.25f},    {175, 2, 0.1767767f},
      {0, 2, 0.0f},      {700, 1, 4.0f},
  };
  for (const TCase& c : cases) {
    TMultiaxisReport report;
    report.translation = {c.raw, 0, 0};
    // A different axis from the translation's, so a mix-up of axes would show.
    report.rotation = {0, 0, c.raw};
    vector3 t{}, r{};
    ShapeMultiaxisReport(report, c.speed, t, r);
    EXPECT_NEAR(t[0], c.expected, 1e-6) << c.raw << " at speed " << c.speed;
    EXPECT_NEAR(r[2], c.expected, 1e-6) << c.raw << " at speed " << c.speed;
    EXPECT_EQ(t[1], 0.0f);
  }
}

TEST(ZoomStep, StopsAtItsLimitsAndReportsOnlyChanges)
{
  // Zoom3D is global, so it is reset here and again at the end to keep 5000 from reaching other
  // tests.
  ResetView3DGlobals();
  QWidget panel;
  TOpenPatients open;
  struct TCaptions : TFakeView3DLinks {
    int count = 0;
    std::string last;
    void ZoomCaption(const std::string& text) override
    {
      ++count;
      last = text;
    }
  } links;
  TView3D view(open, &panel, links.Links());
  Zoom3D = 1.0;
  // A step of -0.15 would give 0.85, below the lower limit of 1.
  view.ZoomIn3DMode(-0.15);
  EXPECT_EQ(Zoom3D, 1.0);
  EXPECT_EQ(links.count, 0) << "an unchanged zoom shows nothing new";
  view.ZoomIn3DMode(0.15);
  EXPECT_NEAR(Zoom3D, 1.15, 1e-6);
  // The caption runs inversely to Zoom3D: 1000 / 1.15 = 869.57.
  EXPECT_EQ(links.last, "869.57×");
  Zoom3D = 4900.0;
  // The step is a fraction of the current zoom: 4900 × (1 + 1.0) = 9800, cut to 5000. An added
  // step would give only 4901.
  view.ZoomIn3DMode(1.0);
  EXPECT_EQ(Zoom3D, 5000.0);
  ResetView3DGlobals();
}

}  // namespace
