/*
 * Checks what PreparePlot derives from a specimen table: axis ranges, ticks, scale, group means
 * and spreads, and the size range. Expected values come from the numpy reference through Ref, or
 * from tables and settings simple enough to work out by hand. PreparePlot has to fill the layout
 * before PlotTicks or the mapping methods are used, and it returns false when there is nothing to
 * plot. PlotRegressionSamples is tested without a layout.
 */
#include "stats/plot/plot_preparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "plot_fixture.h"

namespace {

class PlotPreparationTest : public ::testing::Test, public TPlotFixture {
protected:
  TPlotSettings settings;
  TPlotLayout layout;
};

TEST_F(PlotPreparationTest, AxesFollowTheNiceNumberRuleOfNumpy)
{
  ASSERT_TRUE(PreparePlot(source, settings, layout));
  // Rows of "axes": low, high, unit, step, first tick, last tick, scale.
  for (int32_t a = 0; a < 3; ++a) {
    SCOPED_TRACE(a);
    EXPECT_NEAR(layout.dataMin[a], Ref("axes", a, 0), 1e-12);
    EXPECT_NEAR(layout.dataMax[a], Ref("axes", a, 1), 1e-12);
    EXPECT_NEAR(layout.axisUnit[a], Ref("axes", a, 2), 1e-12);
    EXPECT_NEAR(layout.tickStep[a], Ref("axes", a, 3), 1e-12);
    EXPECT_NEAR(layout.axisMin[a], Ref("axes", a, 4), 1e-12);
    EXPECT_NEAR(layout.axisMax[a], Ref("axes", a, 5), 1e-12);
    // The layout has one scale for its three axes, so the same number is compared with each
    // column.
    EXPECT_NEAR(layout.scale, Ref("axes", a, 6), 1e-9);
    // The box covers the data and the ticks are whole steps.
    EXPECT_LE(layout.axisMin[a], layout.dataMin[a]);
    EXPECT_GE(layout.axisMax[a], layout.dataMax[a]);
    // The box is centred on the origin.
    EXPECT_NEAR(layout.MapUnits(a, layout.axisMin[a]), -layout.MapUnits(a, layout.axisMax[a]), 1e-9);
  }
}

TEST_F(PlotPreparationTest, GroupMeansAndSpreadsEqualNumpy)
{
  for (int32_t variability : {1, 2}) {
    settings.variability = variability;
    ASSERT_TRUE(PreparePlot(source, settings, layout));
    const std::string spread = variability == 1 ? "sd" : "se";
    for (int32_t g = 0; g < 4; ++g)
      for (int32_t a = 0; a < 3; ++a) {
        SCOPED_TRACE(spread + std::to_string(g) + "/" + std::to_string(a));
        const double mean = Ref("mean" + std::to_string(g), a);
        EXPECT_NEAR(layout.groupMean[g][a], layout.Map(a, mean), 1e-3);
        // A spread is a length, so it is scaled but not shifted as a mean is: a spread of 2 with
        // unit 4 and scale 100 gives 50.
        const double s = Ref(spread + std::to_string(g), a) / layout.axisUnit[a] * layout.scale;
        EXPECT_NEAR(layout.groupSpread[g][a], s, 1e-3);
      }
    // The loop fills the same layout twice; counts that added up over calls would read 10 on the
    // second pass.
    EXPECT_EQ(layout.groupCount[0], 5);
    EXPECT_EQ(layout.groupCount[3], 1);
    EXPECT_EQ(layout.groupCount[4], 0);
  }
}

TEST_F(PlotPreparationTest, HiddenGroupsAreNotCounted)
{
  settings.groupVisible[1] = false;
  ASSERT_TRUE(PreparePlot(source, settings, layout));
  EXPECT_EQ(layout.groupCount[1], 0);
  EXPECT_EQ(layout.groupCount[0], 5);
}

TEST_F(PlotPreparationTest, SizeRangeIsRightWhenEveryLnCSIsNegative)
{
  ASSERT_TRUE(PreparePlot(source, settings, layout));
  double lo = 1e300, hi = -1e300, mean = 0;
  for (const auto& row : table.PCScoresData) {
    // The case needs negative sizes throughout, since a maximum search started at 0 would then
    // wrongly return 0.
    ASSERT_LT(row[1], 0);
    lo = std::min(lo, row[1]);
    hi = std::max(hi, row[1]);
    mean += row[1];
  }
  mean /= static_cast<double>(table.Count());
  EXPECT_NEAR(layout.sizeMean, mean, 1e-12);
  // The ends are stored relative to the mean: sizes -3, -2 and -1 give mean -2 and a range of -1
  // to 1.
  EXPECT_NEAR(layout.sizeMin, lo - mean, 1e-12);
  EXPECT_NEAR(layout.sizeMax, hi - mean, 1e-12);
}

TEST_F(PlotPreparationTest, FixedExtentsInSDUnitsTickEveryWholeSD)
{
  settings.axesExtents = 2;  // 3 SDs
  ASSERT_TRUE(PreparePlot(source, settings, layout));
  for (int32_t a = 0; a < 3; ++a) {
    EXPECT_DOUBLE_EQ(layout.tickStep[a], 1);
    EXPECT_DOUBLE_EQ(layout.axisMin[a], -3);
    EXPECT_DOUBLE_EQ(layout.axisMax[a], 3);
    EXPECT_EQ(PlotTicks(layout, a).size(), 7u);
  }
  // The 6 units from -3 to 3 share 1000 plot units, which puts the ends at -500 and 500.
  EXPECT_DOUBLE_EQ(layout.scale, 1000.0 / 6);
}

TEST_F(PlotPreparationTest, NothingToPlotLeavesTheLayoutAsItWas)
{
  // This first success gives a known scale that the failing calls below must not overwrite.
  ASSERT_TRUE(PreparePlot(source, settings, layout));
  const double scale = layout.scale;
  struct TCase {
    const char* name;
    std::function<void(TPlotFixture&)> change;
  };
  const TCase cases[] = {
      {"no components", [](TPlotFixture& f) { f.source.variances.clear(); }},
      {"axis outside the rows", [](TPlotFixture& f) { f.source.axes = {2, 3, 9}; }},
      {"one row", [](TPlotFixture& f) { f.table.PCScoresData.resize(1); }},
      {"no rows and a size axis",
       [](TPlotFixture& f) {
         f.table.PCScoresData.clear();
         // Column 1 holds ln(CS), whose range needs rows; component axes do without them, as
         // WithoutRowsComponentAxesSpanFourSD shows.
         f.source.axes = {1, 3, 4};
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each case keeps one change from leaking into the next.
    TPlotFixture f;
    c.change(f);
    EXPECT_FALSE(PreparePlot(f.source, settings, layout));
    EXPECT_EQ(layout.scale, scale);
  }
}

TEST_F(PlotPreparationTest, WithoutRowsComponentAxesSpanFourSD)
{
  table.PCScoresData.clear();
  ASSERT_TRUE(PreparePlot(source, settings, layout));
  for (int32_t a = 0; a < 3; ++a) {
    EXPECT_DOUBLE_EQ(layout.dataMin[a], -4);
    EXPECT_DOUBLE_EQ(layout.dataMax[a], 4);
  }
}

TEST(PlotTicksTest, DecimalsFollowTheStep)
{
  // A step of 0.05 gives 2 decimals, 20 none; a single tick still gives one.
  TPlotSettings settings;
  settings.sdUnits = false;
  struct TCase {
    double lo, hi, step;
    int32_t decimals;
  };
  for (const TCase& c : {TCase{0, 0.4, 0.05, 2}, TCase{0, 150, 20, 0}}) {
    TSpecimenTable t;
    // The first component alone varies; the second is 0 in both rows, which leaves axis 1 with a
    // single tick.
    t.PCScoresData = {{1, 0, c.lo, 0, 0}, {1, 0, c.hi, 0, 0}};
    TPlotSource s;
    s.table = &t;
    s.variances = {1, 1, 1};
    settings.axesExtents = 0;
    TPlotLayout l;
    // Widened by 5 %: 0.441 -> 0.5 / 12 -> 0.05; 165.4 -> 200 / 12 -> 20.
    ASSERT_TRUE(PreparePlot(s, settings, l));
    EXPECT_NEAR(l.tickStep[0], c.step, 1e-12);
    EXPECT_EQ(l.decimals[0], c.decimals);
    EXPECT_EQ(PlotTicks(l, 1).size(), 1u);
  }
}

TEST(PlotRegressionSamplesTest, CurvesReachTheLargestX)
{
  EXPECT_EQ(PlotRegressionSamples(1, 2, 7), (std::vector<double>{2, 7}));
  for (int32_t kind : {2, 3}) {
    const auto t = PlotRegressionSamples(kind, 2, 7);
    // 51 samples make 50 segments, hence the 100 vertices the scene test expects of a cubic curve.
    ASSERT_EQ(t.size(), 51u);
    EXPECT_DOUBLE_EQ(t.front(), 2);
    EXPECT_DOUBLE_EQ(t.back(), 7);
  }
  EXPECT_TRUE(PlotRegressionSamples(0, 2, 7).empty());
}

}  // namespace
