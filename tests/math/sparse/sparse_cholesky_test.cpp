#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "math/sparse/sparse_matrix_spd.h"
#include "sparse_fixture.h"

TEST(SparseAMD, MatchesCSparseOrderingOnEveryPattern)
{
  const auto patterns = SparsePatterns();
  ASSERT_GE(patterns.size(), 10u);
  for (const auto& p : patterns) {
    SCOPED_TRACE(p.name);
    const auto a = BuildSpd(p);
    T1DIntegerArray pv;
    ASSERT_TRUE(a->AMD(pv));
    const auto expected = SparseReference(p.name + "_perm");
    ASSERT_EQ(pv.size(), expected.size());
    for (size_t k = 0; k < pv.size(); ++k) ASSERT_EQ(pv[k], expected[k]) << "position " << k;
  }
}

TEST(SparseAMD, SmallCasesByHand)
{
  const std::map<std::string, T1DIntegerArray> expected{
      {"empty", {0}},
      {"single", {0, 1}},
      {"pair", {0, 1, 2}},  // threshold 0: both nodes dense, ordered under the placeholder
      {"diagonal", {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto& p : SparsePatterns()) {
    T1DIntegerArray pv;
    ASSERT_TRUE(BuildSpd(p)->AMD(pv));
    if (auto it = expected.find(p.name); it != expected.end()) {
      EXPECT_EQ(pv, it->second) << p.name;
    }
    if (p.name == "arrow") {
      EXPECT_EQ(pv[29], 0);  // the hub is dense and comes last
    }
  }
}

namespace {

// Pattern of order n from undirected edges (any order of the two ends).
SparsePattern PatternOfEdges(int32_t n, const std::vector<std::pair<int32_t, int32_t>>& edges)
{
  SparsePattern p{"edges", n, std::vector<T1DIntegerArray>(n)};
  for (int32_t j = 0; j < n; ++j) p.columns[j].push_back(j);
  for (auto [a, b] : edges) p.columns[std::max(a, b)].push_back(std::min(a, b));
  for (auto& c : p.columns) std::sort(c.begin(), c.end());
  return p;
}

// A star whose hub 0 is coupled to the nodes 1 .. spokes; the nodes after them are
// isolated, so they are roots of their own, ordered by index before the dense ones.
T1DIntegerArray StarOrder(int32_t n, int32_t spokes)
{
  std::vector<std::pair<int32_t, int32_t>> edges;
  for (int32_t i = 1; i <= spokes; ++i) edges.push_back({0, i});
  T1DIntegerArray pv;
  EXPECT_TRUE(BuildSpd(PatternOfEdges(n, edges))->AMD(pv));
  return pv;
}

}  // namespace

TEST(SparseAMD, DenseThresholdIsNearestIntegerToTenRootN)
{
  // Each row: order, hub degree, and whether the hub is dense (ordered under the
  // placeholder, after the isolated nodes) or not (its star before them).
  struct Case {
    int32_t n, spokes;
    bool dense;
  };
  const Case cases[] = {
      {105, 103, true},  // threshold round(102.47) = 102, below n - 2
      {105, 102, false},
      {106, 103, false},  // round(102.96) = 103: the nearest integer, not the integer part
      {106, 104, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << ", hub degree " << c.spokes);
    const T1DIntegerArray pv = StarOrder(c.n, c.spokes);
    ASSERT_EQ(pv.size(), static_cast<size_t>(c.n) + 1);
    EXPECT_EQ(pv[c.n], c.n);
    EXPECT_EQ(pv[c.n - 1], c.dense ? 0 : c.n - 1);
  }
}

TEST(SparseAMD, IndistinguishableNodesAreEliminatedTogether)
{
  // Two chains 0 - ... - 9 and 12 - ... - 19 joined through the twins 10 and 11, each
  // coupled to the other, to 0 and to 12. Once 0 is eliminated the twins have the same
  // list and remain coupled to 12, so they merge into one supervariable: 11 is absorbed
  // into 10. The second chain follows from its free end down to 13; then 10 is the
  // pivot, 12 is mass-eliminated into it, and 10's subtree is written as its elements
  // (the two chains), its absorbed nodes 11 and 12, and 10 itself.
  std::vector<std::pair<int32_t, int32_t>> edges{{0, 10}, {0, 11}, {10, 11}, {10, 12}, {11, 12}};
  for (int32_t i = 1; i < 10; ++i) edges.push_back({i - 1, i});
  for (int32_t i = 13; i < 20; ++i) edges.push_back({i - 1, i});
  T1DIntegerArray pv;
  ASSERT_TRUE(BuildSpd(PatternOfEdges(20, edges))->AMD(pv));
  EXPECT_EQ(pv, (T1DIntegerArray{9,  8,  7,  6,  5,  4,  3,  2,  1,  0, 19,
                                 18, 17, 16, 15, 14, 13, 11, 12, 10, 20}));
}

TEST(SparseCholesky, FactorSizeMatchesCSparseAndSolveReproducesB)
{
  for (const auto& p : SparsePatterns()) {
    SCOPED_TRACE(p.name);
    auto a = BuildSpd(p);
    ASSERT_TRUE(a->Cholesky());
    const auto lnz = SparseReference(p.name + "_lnz");
    ASSERT_EQ(lnz.size(), 1u);
    EXPECT_EQ(a->Lnnz, lnz[0]);
    EXPECT_EQ(a->Lp.back(), a->Lnnz);
    // Several right-hand sides in a row from known solutions.
    for (int rhs = 0; rhs < 3; ++rhs) {
      T1DDoubleVector truth(p.n);
      for (int32_t i = 0; i < p.n; ++i) truth[i] = std::sin(1.0 + i * (rhs + 1));
      const T1DDoubleVector b = SymmetricProduct(*a, truth);
      T1DDoubleVector x;
      ASSERT_TRUE(a->Solve(b, x));
      ASSERT_EQ(x.size(), truth.size());
      for (int32_t i = 0; i < p.n; ++i) EXPECT_NEAR(x[i], truth[i], 1e-12) << i;
    }
  }
}

TEST(SparseCholesky, HandWorkedFactors)
{
  TSparseMatrixSPD one(1, 1);
  T1DIntegerArray r0{0};
  one.FillRowIndices(0, r0);
  one.AddValue(0, 0, 4.0);
  ASSERT_TRUE(one.Cholesky());
  ASSERT_EQ(one.Lx.size(), 1u);
  EXPECT_EQ(one.Lx[0], 2.0);
  T1DDoubleVector x;
  ASSERT_TRUE(one.Solve({6.0}, x));
  EXPECT_EQ(x, T1DDoubleVector{1.5});

  // Tridiagonal of order n: no fill, 2n - 1 entries.
  for (const auto& p : SparsePatterns())
    if (p.name == "tridiagonal") {
      auto a = BuildSpd(p);
      ASSERT_TRUE(a->Cholesky());
      EXPECT_EQ(a->Lnnz, 2 * p.n - 1);
    }

  TSparseMatrixSPD empty(0, 0);
  ASSERT_TRUE(empty.Cholesky());
  EXPECT_EQ(empty.Lnnz, 0);
  ASSERT_TRUE(empty.Solve({}, x));
  EXPECT_TRUE(x.empty());
}

TEST(SparseCholesky, NotPositiveDefiniteAndMisuse)
{
  TSparseMatrixSPD a(2, 3);
  T1DIntegerArray c0{0}, c1{0, 1};
  a.FillRowIndices(0, c0);
  a.FillRowIndices(1, c1);
  a.AddValue(0, 0, 1.0);
  a.AddValue(0, 1, 2.0);
  a.AddValue(1, 1, 1.0);  // eigenvalues 3 and -1
  EXPECT_FALSE(a.Cholesky());
  T1DDoubleVector y;
  EXPECT_THROW(a.Solve({1.0, 1.0}, y), std::out_of_range);  // no usable factor is left

  // A pivot of exactly zero is refused like a negative one: [[1, 1], [1, 1]] is
  // semidefinite, its second pivot 1 - 1*1 = 0 in either order.
  TSparseMatrixSPD singular(2, 3);
  singular.FillRowIndices(0, c0);
  singular.FillRowIndices(1, c1);
  singular.AddValue(0, 0, 1.0);
  singular.AddValue(0, 1, 1.0);
  singular.AddValue(1, 1, 1.0);
  EXPECT_FALSE(singular.Cholesky());

  T1DIntegerArray r0{0};
  for (double value : {-1.0, 0.0}) {
    TSparseMatrixSPD one(1, 1);
    one.FillRowIndices(0, r0);
    one.AddValue(0, 0, value);
    EXPECT_FALSE(one.Cholesky()) << value;
  }

  TSparseMatrixSPD unfactored(1, 1);
  unfactored.FillRowIndices(0, r0);
  unfactored.AddValue(0, 0, 2.0);
  T1DDoubleVector x{5.0};
  EXPECT_THROW(unfactored.Solve({1.0}, x), std::out_of_range);
  ASSERT_TRUE(unfactored.Cholesky());
  EXPECT_FALSE(unfactored.Solve({1.0, 2.0}, x));  // wrong length: x untouched
  EXPECT_EQ(x, T1DDoubleVector{5.0});
}

TEST(SparseCholesky, SymbolicStepsOnAnArrow)
{
  // Hub 0 coupled to 1..3 with the identity ordering: the tree is a chain through the
  // hub's column and the factor fills in completely below it.
  TSparseMatrixSPD a(4, 7);
  T1DIntegerArray c0{0}, c1{0, 1}, c2{0, 2}, c3{0, 3};
  a.FillRowIndices(0, c0);
  a.FillRowIndices(1, c1);
  a.FillRowIndices(2, c2);
  a.FillRowIndices(3, c3);
  a.Pinv = {0, 1, 2, 3};
  T1DIntegerArray cp, ci, parent, post, counts;
  T1DDoubleVector cx;
  ASSERT_TRUE(a.SymbolicPermutation(cp, ci, cx, false));
  ASSERT_TRUE(a.ConstructETree(cp, ci, parent));
  EXPECT_EQ(parent, (T1DIntegerArray{1, 2, 3, -1}));
  ASSERT_TRUE(a.PostorderETree(parent, post));
  EXPECT_EQ(post, (T1DIntegerArray{0, 1, 2, 3}));
  ASSERT_TRUE(a.CCounts(cp, ci, parent, post, counts));
  EXPECT_EQ(counts, (T1DIntegerArray{4, 3, 2, 1}));
}
