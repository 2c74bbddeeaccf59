#include <cmath>

#include <gtest/gtest.h>

#include "framework/text/format_settings.h"
#include "stats/derived/random_datasets.h"
#include "stats/stats_reference.h"

namespace {

TPointCoords P(double x, double y, double z = 0, bool valid = true)
{
  return {x, y, z, valid};
}

}  // namespace

// Hand-worked statistics: a point valid in all three datasets, one valid in one, one in
// none; the sample standard deviation divides by n - 1.
TEST(RandomDatasets, PointSpreadsUseOnlyValidPoints)
{
  const TDatasetCoords coords{{P(1, 2), P(5, 5), P(0, 0, 0, false)},
                              {P(3, 2), P(9, 9, 0, false), P(0, 0, 0, false)},
                              {P(5, 8), P(9, 9, 0, false), P(0, 0, 0, false)}};
  const auto s = PointSpreads(coords);
  EXPECT_EQ(s[0].n, 3);
  EXPECT_DOUBLE_EQ(s[0].mean.x, 3);
  EXPECT_DOUBLE_EQ(s[0].mean.y, 4);
  EXPECT_DOUBLE_EQ(s[0].sd.x, 2);
  EXPECT_DOUBLE_EQ(s[0].sd.y, std::sqrt(12.0));
  EXPECT_EQ(s[1].n, 1);
  EXPECT_DOUBLE_EQ(s[1].mean.x, 5);
  EXPECT_EQ(s[2].n, 0);

  TUniformRandom random(7);
  const auto created = RandomPoints(s, random);
  EXPECT_TRUE(created[0].valid);
  EXPECT_EQ(created[1].x, 5);  // one dataset: at its place
  EXPECT_FALSE(created[2].valid);
  const std::string text = SpreadText(s, {"A", "B", "C"});
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Name\tX\tY\tZ\tSD(X)\tSD(Y)\tSD(Z)");
  // "%16.8e": one digit, the locale's separator, 8 digits, "E", sign, three digits.
  const char sep = DefaultLocaleFormatSettings().DecimalSeparator;
  const auto e16 = [sep](std::string text) {
    text[text.find('.')] = sep;
    return text;
  };
  EXPECT_NE(text.find("\r\nB\t" + e16(" 5.00000000E+000") + "\t" + e16(" 5.00000000E+000") + "\t" +
                      e16(" 0.00000000E+000") + "\r\nC\r\n"),
            std::string::npos);
}

// 20000 seeded random datasets of a point with mean (10, -4, 2) and deviations (3, 0.5,
// 1): the sample means lie within 4 standard errors and the sample deviations within 4
// of their standard errors (sd / sqrt(2n)); x and y, drawn from one uniform pair, are
// uncorrelated (|r| < 4 / sqrt(n)).
TEST(RandomDatasets, NormalDrawsHaveTheMeanAndSpread)
{
  std::vector<TPointSpread> spreads(1);
  spreads[0] = {5, P(10, -4, 2), P(3, 0.5, 1)};
  TUniformRandom random(64131);
  const int n = 20000;
  double sum[3] = {}, sq[3] = {}, xy = 0;
  for (int i = 0; i < n; ++i) {
    const TPointCoords p = RandomPoints(spreads, random)[0];
    const double v[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
      sum[k] += v[k];
      sq[k] += v[k] * v[k];
    }
    xy += (p.x - 10) * (p.y + 4);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  const double mean[3] = {10, -4, 2}, sd[3] = {3, 0.5, 1};
  for (int k = 0; k < 3; ++k) {
    const double m = sum[k] / n;
    const double s = std::sqrt((sq[k] - n * m * m) / (n - 1));
    EXPECT_NEAR(m, mean[k], 4 * sd[k] / std::sqrt(n)) << k;
    EXPECT_NEAR(s, sd[k], 4 * sd[k] / std::sqrt(2.0 * n)) << k;
  }
  EXPECT_LT(std::abs(xy / n / (3 * 0.5)), 4 / std::sqrt(n));
}

// Without randomizing, created dataset i is dataset i mod N; randomized, every point
// comes from one of the datasets, and all of them are drawn.
TEST(RandomDatasets, PermutedPointsComeFromTheDatasets)
{
  const TDatasetCoords coords{{P(1, 1), P(2, 2)}, {P(3, 3), P(4, 4)}, {P(5, 5), P(6, 6)}};
  TUniformRandom random(1);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(PermutedPoints(coords, i, true, random)[1].x, coords[i % 3][1].x);
  int seen[3] = {};
  for (int i = 0; i < 300; ++i) {
    const auto p = PermutedPoints(coords, 0, false, random);
    ASSERT_TRUE(p[0].x == 1 || p[0].x == 3 || p[0].x == 5);
    ++seen[static_cast<int>(p[0].x) / 2];
  }
  for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 60) << k;
}

// The one-pass correlation in single precision equals numpy's Pearson correlation of the
// same float32 columns (tests/tools/stats_derived_reference.py); it is symmetric and
// not a number for a column that does not vary.
TEST(RandomDatasets, OnePassCorrelationEqualsNumpy)
{
  auto ref = LoadReference("correlation");
  std::vector<float> x, y;
  for (double v : ref["x"][0]) x.push_back(static_cast<float>(v));
  for (double v : ref["y"][0]) y.push_back(static_cast<float>(v));
  EXPECT_NEAR(OnePassCorrelation(x, y), ref["r"][0][0], 1e-5);
  EXPECT_NEAR(OnePassCorrelation(y, x), ref["r"][0][0], 1e-5);
  EXPECT_NEAR(OnePassCorrelation(x, x), 1, 1e-6);
  EXPECT_TRUE(std::isnan(OnePassCorrelation(x, std::vector<float>(x.size(), 2.5f))));
}

// The text names the pairs in use, tab-separated, then one "%16.8e" line per sample for
// the same pairs; with no pair in use the header and the lines are empty.
TEST(RandomDatasets, CorrelationTextKeepsThePairsInUse)
{
  const std::vector<std::vector<float>> samples{{0.5f, -0.25f, 1.0f}, {0.0f, 0.75f, 0.0f}};
  // "%16.8e": one digit, the locale's separator, 8 digits, "E", sign, three digits.
  const std::string sep(1, DefaultLocaleFormatSettings().DecimalSeparator);
  const std::string expected = "a vs. b\tb vs. c\r\n"
                               " 5" + sep + "00000000E-001\t 1" + sep + "00000000E+000\r\n"
                               " 0" + sep + "00000000E+000\t 0" + sep + "00000000E+000\r\n";
  EXPECT_EQ(CorrelationText({"a vs. b", "a vs. c", "b vs. c"}, {true, false, true}, samples),
            expected);
  // A negative value fills the 16 characters: no blank before its sign.
  EXPECT_EQ(CorrelationText({"a vs. b"}, {true}, {{-0.25f}}),
            "a vs. b\r\n-2" + sep + "50000000E-001\r\n");
  EXPECT_EQ(CorrelationText({}, {}, {{}, {}}), "\r\n\r\n\r\n");
}
