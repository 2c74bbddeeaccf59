#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

#include <gtest/gtest.h>

#include "stats/pca/stopping_criteria.h"
#include "stats/stats_reference.h"

namespace {

TShapePCA PCAOfData(const T2DRealArray& data)
{
  TDatasetTable t = TableOf(data, 1);
  TShapePCA pca;
  ComputeShapePCA(t, TShapeSpace::Shape, pca);
  return pca;
}

}  // namespace

// Every order of three items comes equally often: the shuffle is Fisher-Yates, not the
// biased swap of each entry with any entry (which favours some orders 5:4).
TEST(StoppingCriteria, ShuffleIsUnbiased)
{
  TShuffleRandom random(12345);
  std::map<std::vector<uint32_t>, int> counts;
  const int rounds = 60000;
  for (int i = 0; i < rounds; ++i) {
    std::vector<uint32_t> order{0, 1, 2};
    ShuffleOrder(order, random);
    ++counts[order];
  }
  ASSERT_EQ(counts.size(), 6u);
  double chi2 = 0;
  for (const auto& [order, count] : counts) chi2 += std::pow(count - rounds / 6.0, 2) / (rounds / 6.0);
  EXPECT_LT(chi2, 20.5);  // chi-square, 5 degrees of freedom, p = 0.001
}

// The P values agree with a numpy permutation test of the same count within Monte
// Carlo error; the broken-stick percentages sum to 100; the observed variance is part of
// the random average.
TEST(StoppingCriteria, PValuesMatchANumpyPermutationTest)
{
  auto ref = LoadReference("permutation");
  TShapePCA pca = PCAOfData(ref["data"]);
  const int32_t count = 2000;
  ComputeStoppingCriteria(pca, count, 777, nullptr);
  EXPECT_EQ(pca.PermutationsDone, count - 1);
  double stick = 0;
  for (size_t k = 0; k < pca.VarianceTable.size(); ++k) {
    const double p = pca.VarianceTable[k][vcPValue], q = ref["pvalues"][0][k];
    const double sd = std::sqrt(2 * std::max(q * (1 - q), 1.0 / count) / count);
    EXPECT_NEAR(p, q, 5 * sd) << "component " << k;
    stick += pca.VarianceTable[k][vcBrokenStick];
  }
  EXPECT_NEAR(stick, 100, 1e-4);
  // Two strong components: their P values are at the floor 1 / count.
  EXPECT_DOUBLE_EQ(pca.VarianceTable[0][vcPValue], 1.0 / count);
}

// Two runs with one seed give the same figures whatever the threads' timing.
TEST(StoppingCriteria, IsRepeatable)
{
  auto ref = LoadReference("permutation");
  TShapePCA a = PCAOfData(ref["data"]), b = a;
  std::vector<int32_t> told;
  ComputeStoppingCriteria(a, 100, 5, nullptr, [&told](int32_t round) { told.push_back(round); });
  ComputeStoppingCriteria(b, 100, 5, nullptr);
  EXPECT_EQ(a.VarianceTable, b.VarianceTable);
  // The round under way is told as the rounds go, the first before any has finished.
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(), 1);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_LE(told.back(), 99);
  // With no exceedance the P value is 1 / (C + 1) and Avg-Rnd includes the observed one.
  EXPECT_EQ(a.PermutationsDone, 99);
  EXPECT_DOUBLE_EQ(a.VarianceTable[0][vcPValue], 1.0 / 100);
}
