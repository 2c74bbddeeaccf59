#include "stats/shape/group_averages.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "stats/shape/shape_fixture.h"

namespace {

// Eight components: the means leave the scores of PC 7 and PC 8 at 0, and factor 3
// pushes the two means apart on PC 1 to PC 4 only.
TEST(GroupAverages, MeansAndExaggerationEqualNumpy)
{
  const auto ref = LoadReference("group_means");
  TSpecimenTable table = SpecimenTableOf(ref);
  const size_t S = table.Count();
  ASSERT_EQ(AddSpecimenFromAverage(table, 2, 8), "");
  ASSERT_EQ(AddSpecimensExaggerate(table, 0, 2, 3.0, 8), "");
  ASSERT_EQ(table.Count(), S + 3);
  const T2DRealArray expected = {ref.at("means")[1], ref.at("exaggerated3")[0], ref.at("exaggerated3")[1]};
  for (size_t i = 0; i < 3; ++i)
    for (size_t c = 0; c < expected[i].size(); ++c)
      EXPECT_NEAR(table.PCScoresData[S + i][c], expected[i][c], 1e-12) << "row " << i << " column " << c;
  const std::vector<std::string> names = {"Consensus of Group 2", "Super 0 vs. 2", "Super 2 vs. 0"};
  const T1DIntegerArray groups = {2, 0, 2};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(table.NamesData[S + i], names[i]);
    EXPECT_EQ(table.GroupsData[S + i], groups[i]);
    EXPECT_EQ(table.XData[S + i], 0.0f);
  }
}

TEST(GroupAverages, RefusalsLeaveTheTable)
{
  const auto ref = LoadReference("shape_table");
  TSpecimenTable table = SpecimenTableOf(ref);
  EXPECT_EQ(AddSpecimensExaggerate(table, 1, 1, 2, 4), "Selected groups are the same. Please select different groups");
  EXPECT_EQ(AddSpecimenFromAverage(table, 5, 4), "There are no valid specimens in the selected group(s)");
  EXPECT_EQ(AddSpecimensExaggerate(table, 0, 9, 2, 4), "There are no valid specimens in the selected group(s)");
  EXPECT_EQ(table.Count(), ref.at("rows").size());
  TSpecimenTable empty;
  EXPECT_EQ(AddSpecimenFromAverage(empty, 0, 4), "There are no valid specimens");
  EXPECT_EQ(empty.Count(), 0u);
}

TEST(GroupAverages, GroupConsensusEqualsNumpyProcrustes)
{
  const auto ref = LoadReference("shape_permutation");
  const TSpecimenTable table = SpecimenTableOf(ref);
  TXRPCA pca;
  ShapeModelOf(ref, pca);
  const T1DRealVector mean = GroupConsensus(table, pca, 1);
  const T1DRealVector& expected = ref.at("consensus1")[0];
  ASSERT_EQ(mean.size(), expected.size() + 1);
  for (size_t j = 0; j < expected.size(); ++j) EXPECT_NEAR(mean[j + 1], expected[j], 1e-6) << j;
  EXPECT_TRUE(GroupConsensus(table, pca, 4).empty());
}

// A group of one specimen gives that specimen's shape at unit size, centred and in its
// own orientation: here the triangle (0, 0), (4, 0), (0, 3) from a consensus moved by
// one score, with the mean ln(CS) the specimen's own.
TEST(GroupAverages, GroupConsensusOfOneSpecimenIsItsShape)
{
  TXRPCA pca;
  pca.Consensus = {0, 0, 4, 0, 0, 2};
  pca.Variances = {1};
  pca.PCs.assign(6, T1DRealVector{0.0});
  pca.PCs[5][0] = 1;  // y of the third point
  TSpecimenTable table;
  table.PCScoresData = {{5, std::log(5.0), 1}, {7, std::log(7.0), -3}};
  table.GroupsData = {3, 1};
  table.XData = {0, 0};
  table.NamesData = {"one", "other"};
  const T1DRealVector mean = GroupConsensus(table, pca, 3);
  ASSERT_EQ(mean.size(), 7u);
  // Centroid (4/3, 1); centred (-4/3, -1), (8/3, -1), (-4/3, 2); size sqrt(50/3) * 5.
  const double cs = std::sqrt(50.0 / 3);
  const double want[6] = {-4.0 / 3, -1, 8.0 / 3, -1, -4.0 / 3, 2};
  for (size_t q = 0; q < 6; ++q) EXPECT_NEAR(mean[q + 1], want[q] / cs, 1e-6) << q;
  EXPECT_NEAR(mean[0], std::log(5 * cs), 1e-6);
}

// Loadings a damaged model lacks (short rows, missing rows) move nothing, as zeros do.
TEST(GroupAverages, GroupConsensusTakesMissingLoadingsAsZero)
{
  const auto ref = LoadReference("shape_permutation");
  const TSpecimenTable table = SpecimenTableOf(ref);
  TXRPCA shortRows, padded;
  ShapeModelOf(ref, shortRows);
  ShapeModelOf(ref, padded);
  for (size_t r = 0; r < shortRows.PCs.size(); ++r) {
    shortRows.PCs[r].resize(1);
    std::fill(padded.PCs[r].begin() + 1, padded.PCs[r].end(), 0.0);
  }
  shortRows.PCs.pop_back();
  std::fill(padded.PCs.back().begin(), padded.PCs.back().end(), 0.0);
  const T1DRealVector mean = GroupConsensus(table, shortRows, 1);
  ASSERT_FALSE(mean.empty());
  EXPECT_EQ(mean, GroupConsensus(table, padded, 1));
}

}  // namespace
