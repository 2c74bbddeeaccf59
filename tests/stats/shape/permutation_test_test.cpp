/*
 * Compares the permutation test with statistics computed by numpy and checks what is made of its
 * result: the summary lines, the histogram and the limits of the typed repetition count. The
 * fixture turns one reference file into a specimen table and a shape model, and a run takes both
 * together with its settings. A run that cannot start comes back with ran false and, in some
 * cases, a message. The summary and histogram tests use made-up values instead, whose results can
 * be worked out by hand.
 */
#include "stats/shape/permutation_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numeric>

#include "framework/program/long_process.h"
#include "framework/text/format_settings.h"
#include "stats/shape/shape_fixture.h"

namespace {

// The reference is loaded anew before each test, so a test may change its table or model without
// affecting the next one.
class PermutationTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ref = LoadReference("shape_permutation");
    table = SpecimenTableOf(ref);
    ShapeModelOf(ref, pca);
  }
  std::map<std::string, T2DRealArray> ref;
  TSpecimenTable table;
  TXRPCA pca;
};

TEST_F(PermutationTest, ObservedStatisticsEqualNumpy)
{
  struct Case {
    TPermutationKind kind;
    size_t column;
  };
  // The observed value belongs to the groups as they stand and does not depend on the regroupings,
  // so ten repetitions are enough here.
  for (const Case c : {Case{TPermutationKind::MeanDistance, 0}, Case{TPermutationKind::GoodallF, 1},
                       Case{TPermutationKind::TrajectoryAngle, 2},
                       Case{TPermutationKind::VariancePredicted, 3}}) {
    const TPermutationResult r = RunPermutationTest(
        table, pca, {.kind = c.kind, .repetitions = 10, .pcsForAngle = 3}, nullptr);
    ASSERT_TRUE(r.ran);
    // The tolerance is relative, which holds small distances and large F values to the same number
    // of digits.
    const double expected = ref.at("observed")[0][c.column];
    EXPECT_NEAR(r.PermutationObserved, expected, 2e-6 * expected) << "kind " << static_cast<int>(c.kind);
    EXPECT_EQ(r.Regroupings(), 10);
  }
}

TEST_F(PermutationTest, FormSpaceMeansCarryTheirLogSize)
{
  TXRPCA form;
  ShapeModelOf(ref, form);
  form.formSpace = true;
  // A form space model has one more row in PCs, and it stands before the coordinate rows. Appended
  // at the end it would be taken for a coordinate.
  form.PCs.insert(form.PCs.begin(), ref.at("size_row")[0]);
  const TPermutationResult r = RunPermutationTest(table, form, {.repetitions = 10}, nullptr);
  const double expected = ref.at("form_observed")[0][0];
  EXPECT_NEAR(r.PermutationObserved, expected, 2e-6 * expected);
}

TEST_F(PermutationTest, PValueAgreesWithNumpyWithinMonteCarloError)
{
  const double pNumpy = ref.at("pvalue")[0][0];
  const int32_t rounds = static_cast<int32_t>(ref.at("pvalue")[0][1]);
  // Drawing with and without replacement must both agree with the one reference value.
  for (bool replacement : {false, true}) {
    const TPermutationResult r =
        RunPermutationTest(table, pca, {.withReplacement = replacement, .repetitions = rounds, .seed = 7}, nullptr);
    ASSERT_EQ(r.Regroupings(), rounds);
    // With p = 0.05 and 10000 rounds, for example, the bound below is 4 * sqrt(2 * 0.0475 / 10000)
    // = 0.0123.
    const double p = static_cast<double>(r.larger) / rounds;
    // Both estimates carry a binomial error; four standard errors of their difference.
    EXPECT_NEAR(p, pNumpy, 4 * std::sqrt(2 * pNumpy * (1 - pNumpy) / rounds)) << replacement;
    // The summary and the percentiles rely on ascending order.
    EXPECT_TRUE(std::is_sorted(r.PermutationStats.begin(), r.PermutationStats.end()));
  }
  // Pairing the i-th members keeps the groups' sizes; the observed value is the same.
  const TPermutationResult paired =
      RunPermutationTest(table, pca, {.kind = TPermutationKind::PairedMeanDistance, .repetitions = 200}, nullptr);
  // Pairing changes just the regroupings, so the reference is the column of the unpaired mean
  // distance.
  EXPECT_NEAR(paired.PermutationObserved, ref.at("observed")[0][0], 1e-7);
}

TEST_F(PermutationTest, UnusableGroupsAreReported)
{
  // A group cannot be tested against itself.
  EXPECT_FALSE(RunPermutationTest(table, pca, {.groupA = 1, .groupB = 1}, nullptr).ran);
  const TPermutationResult empty = RunPermutationTest(table, pca, {.groupB = 6}, nullptr);
  EXPECT_FALSE(empty.ran);
  EXPECT_EQ(empty.message, "There are no valid specimens in the selected group(s)");
  // Moving one specimen makes the two default groups unequal in size. It also leaves group 3 with
  // exactly one specimen, which the regression case further down needs.
  table.GroupsData[0] = 3;
  const TPermutationResult paired =
      RunPermutationTest(table, pca, {.kind = TPermutationKind::PairedMeanDistance}, nullptr);
  EXPECT_EQ(paired.message, "The selected groups do not have the same number of specimens");
  EXPECT_EQ(paired.detail, "For performing a paired test, the groups should have the same size");
  const TPermutationResult single = RunPermutationTest(
      table, pca, {.kind = TPermutationKind::VariancePredicted, .regressGroup = 3}, nullptr);
  EXPECT_EQ(single.message, "The test needs at least two specimens");
  // The X values go last, because the single-specimen case above must fail on its count and not on
  // missing X values.
  table.XData.clear();
  const TPermutationResult noX =
      RunPermutationTest(table, pca, {.kind = TPermutationKind::TrajectoryAngle}, nullptr);
  EXPECT_FALSE(noX.ran);
  EXPECT_EQ(noX.message, "") << "no X values: nothing happens";
  // An empty group is reported before the missing X values end the test silently.
  for (const TPermutationSettings& s :
       {TPermutationSettings{.kind = TPermutationKind::TrajectoryAngle, .groupB = 6},
        TPermutationSettings{.kind = TPermutationKind::VariancePredicted, .regressGroup = 6}})
    EXPECT_EQ(RunPermutationTest(table, pca, s, nullptr).message,
              "There are no valid specimens in the selected group(s)");
}

TEST_F(PermutationTest, StopKeepsTheFinishedRegroupingsWithinASecond)
{
  // The flag is raised before the run starts, so a million repetitions must end early and still
  // give a usable result.
  LongProcessStop = true;
  const auto start = std::chrono::steady_clock::now();
  const TPermutationResult r = RunPermutationTest(table, pca, {.repetitions = 1000000}, nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The flag is global, so it is lowered before the checks and later tests do not find it set.
  LongProcessStop = false;
  EXPECT_LT(seconds, 1.0);
  EXPECT_TRUE(r.ran);
  EXPECT_LT(r.Regroupings(), 1000000);
  // The statistics hold one value more than there were regroupings.
  EXPECT_EQ(r.PermutationStats.size(), static_cast<size_t>(r.Regroupings()) + 1);
}

TEST(PermutationSummary, CountsAndPercentilesOfTheSortedStatistics)
{
  TPermutationResult r;
  r.ran = true;
  r.PermutationObserved = 0.5f;
  // Each value equals its index, so a printed percentile shows which index was read. The average
  // of 5000 includes the first value; without the 0 it would be 5000.5.
  for (int i = 0; i <= 10000; ++i) r.PermutationStats.push_back(static_cast<float>(i));
  // P divides by the regroupings, one less than the number of values: 123 / 10000 = 0.0123.
  r.larger = 123;
  const auto lines = PermutationSummary(r, FileFormatSettings);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Statistic for groups under testing: 0.50000");
  EXPECT_EQ(lines[1], "Permutations larger then original: 123 out of 10000: P = 0.01230 (1.23%)");
  // Indices 250, 9750, 500, 2500, 5000, 7500, 9500 of N = 10001 values.
  EXPECT_EQ(lines[2],
            "95% CI: 250.00000 to 9750.00000. Min: 0.00000  5%: 500.00000  25%: 2500.00000  "
            "50%: 5000.00000  75%: 7500.00000  95%: 9500.00000  Max: 10000.00000  Average: 5000.00000");
  // One value means no regroupings, and the line of percentiles is dropped.
  r.PermutationStats.resize(1);
  EXPECT_EQ(PermutationSummary(r, FileFormatSettings).size(), 2u);
}

TEST(PermutationHistogram, BinsEveryValueButTheFirst)
{
  // 0, 1, ..., 200: width 200 * 1.01 / 200 = 1.01, so value v falls into bin trunc(v / 1.01).
  std::vector<float> stats;
  for (int i = 0; i <= 200; ++i) stats.push_back(static_cast<float>(i));
  // The factor 1.01 widens the range a little so that the largest value stays inside the last bin
  // instead of landing one past it.
  const TPermutationHistogram h = PermutationHistogram(stats);
  EXPECT_FLOAT_EQ(h.width, 1.01f);
  EXPECT_EQ(h.counts[0], 1);  // 0 is left out, 1 counts
  EXPECT_EQ(h.counts[1], 1);
  EXPECT_EQ(h.counts[198], 1);  // 200 / 1.01 = 198.02
  EXPECT_EQ(std::accumulate(h.counts.begin(), h.counts.end(), 0), 200);
  EXPECT_EQ(h.p5, 10);
  EXPECT_EQ(h.p50, 100);
  EXPECT_EQ(h.p95, 190);
  const TPermutationHistogram flat = PermutationHistogram(std::vector<float>(7, 2.5f));
  // Equal values have a range of 0; a width of 1 avoids dividing by it. All seven values fall into
  // bin 0, and the first is not counted.
  EXPECT_EQ(flat.width, 1);
  EXPECT_EQ(flat.counts[0], 6);
}

TEST(PermutationRepetitions, LeadingIntegerWithinLimits)
{
  // Text without a leading number gives the lower limit of 10, as do numbers below it; 2000000 is
  // cut to the upper limit of 1000000.
  const std::pair<const char*, int32_t> cases[] = {
      {"", 10}, {"abc", 10}, {"25x", 25}, {"10000", 10000}, {"5", 10}, {"2000000", 1000000}, {"-3", 10}};
  for (auto [text, expected] : cases) EXPECT_EQ(PermutationRepetitions(text), expected) << text;
}

}  // namespace
