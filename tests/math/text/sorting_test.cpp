#include "math/text/sorting.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>

#include <gtest/gtest.h>
#include <pthread.h>

namespace {

// Worked by hand through the middle-pivot Hoare partition.
TEST(QuickSort, CompanionsFollowTheKeys)
{
  std::vector<double> keys{3, 1, 2};
  std::vector<int32_t> idx{0, 1, 2};
  QuickSortDoublesWithIndex(keys, idx, 0, 2);
  EXPECT_EQ(keys, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(idx, (std::vector<int32_t>{1, 2, 0}));

  keys = {3, 1, 2};
  idx = {0, 1, 2};
  QuickSortDoublesWithIndexDesc(keys, idx, 0, 2);
  EXPECT_EQ(keys, (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(idx, (std::vector<int32_t>{0, 2, 1}));

  // Equal keys are exchanged among themselves: not a stable sort.
  keys = {5, 5, 5};
  idx = {0, 1, 2};
  QuickSortDoublesWithIndex(keys, idx, 0, 2);
  EXPECT_EQ(idx, (std::vector<int32_t>{2, 1, 0}));
}

// Random arrays with many repeats, sorted in a sub-range, against std::sort.
TEST(QuickSort, AgreesWithStdSortAndLeavesTheRestAlone)
{
  std::mt19937 rng(11);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 1 + static_cast<int>(rng() % 60);
    const int lo = static_cast<int>(rng() % n), hi = static_cast<int>(rng() % n);
    std::vector<int32_t> ints(n);
    for (auto& v : ints) v = static_cast<int32_t>(rng() % 7) - 3;
    std::vector<double> doubles(ints.begin(), ints.end());
    std::vector<float> singles(ints.begin(), ints.end());
    std::vector<std::string> strings;
    for (int32_t v : ints) strings.push_back(std::string(1, static_cast<char>('a' + v + 3)));
    TFeedbackDepthArray depths;
    for (int i = 0; i < n; ++i) depths.push_back({static_cast<float>(ints[i]), i});
    std::vector<int32_t> idx(n);
    std::iota(idx.begin(), idx.end(), 0);

    auto expected = ints;
    if (lo < hi) std::sort(expected.begin() + lo, expected.begin() + hi + 1);

    auto a = ints;
    QuickSortIntegers(a, lo, hi);
    EXPECT_EQ(a, expected);
    auto b = ints;
    QuickSortIntegerArray(b, lo, hi);
    EXPECT_EQ(b, expected);
    QuickSortDoubles(doubles, lo, hi);
    QuickSortSingles(singles, lo, hi);
    QuickSortDepthIndex(depths, lo, hi);
    auto sIdx = idx;
    QuickSortStringsWithIndex(strings, sIdx, lo, hi);
    std::vector<double> keyed(ints.begin(), ints.end());
    QuickSortDoublesWithIndex(keyed, idx, lo, hi);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(doubles[i], expected[i]);
      EXPECT_EQ(singles[i], expected[i]);
      EXPECT_EQ(keyed[i], expected[i]);
      EXPECT_EQ(depths[i].depth, expected[i]);
      EXPECT_EQ(ints[depths[i].idx], expected[i]);  // records moved whole
      EXPECT_EQ(ints[idx[i]], expected[i]);
      EXPECT_EQ(ints[sIdx[i]], expected[i]);
      EXPECT_EQ(strings[i][0], 'a' + expected[i] + 3);
      if (i < lo || i > hi || lo >= hi) {
        EXPECT_EQ(idx[i], i);
        EXPECT_EQ(sIdx[i], i);
      }
    }
  }
}

TEST(QuickSort, DescendingMembers)
{
  std::vector<double> keys{0.5, -1, 7, 7, 2};
  std::vector<int32_t> idx{0, 1, 2, 3, 4};
  QuickSortDoublesWithIndexDesc(keys, idx, 0, 4);
  EXPECT_EQ(keys, (std::vector<double>{7, 7, 2, 0.5, -1}));
  EXPECT_EQ(idx[2], 4);
  EXPECT_EQ(idx[4], 1);

  std::vector<std::string> names{"b", "B", "a", "A"};
  std::vector<int32_t> nIdx{0, 1, 2, 3};
  QuickSortStringsWithIndexDesc(names, nIdx, 0, 3);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "B", "A"}));
  EXPECT_EQ(nIdx, (std::vector<int32_t>{0, 2, 1, 3}));
}

// Code-unit order: capitals first; U+00E9 (one unit 0x00E9) after 'z'; U+1F600 (surrogates
// 0xD83D 0xDE00) before U+FFFD although its code point is larger.
TEST(QuickSort, StringsInUtf16CodeUnitOrder)
{
  std::vector<std::string> keys{"\xEF\xBF\xBD",     "b", "\xC3\xA9", "Z",
                                "\xF0\x9F\x98\x80", "a", "ab",       "A"};
  std::vector<int32_t> idx(keys.size());
  std::iota(idx.begin(), idx.end(), 0);
  QuickSortStringsWithIndex(keys, idx, 0, static_cast<int32_t>(keys.size()) - 1);
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "Z", "a", "ab", "b", "\xC3\xA9",
                                            "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"}));
}

TEST(QuickSort, SinglesWithListMovesTheListItems)
{
  std::vector<float> keys{2.5f, -1.0f, 0.0f};
  std::vector<std::string> list{"two and a half", "minus one", "zero"};
  QuickSortSinglesWithList(keys, list, 0, 2);
  EXPECT_EQ(list, (std::vector<std::string>{"minus one", "zero", "two and a half"}));
  EXPECT_THROW(QuickSortSinglesWithList(keys, list, 0, 3), std::out_of_range);
}

TEST(QuickSort, EmptyRangesAndBadIndices)
{
  std::vector<int32_t> a{3, 2, 1};
  QuickSortIntegers(a, 1, 1);
  QuickSortIntegers(a, 2, 0);
  QuickSortIntegers(std::span<int32_t>(), 0, -1);
  EXPECT_EQ(a, (std::vector<int32_t>{3, 2, 1}));
  EXPECT_THROW(QuickSortIntegers(a, 0, 3), std::out_of_range);
  EXPECT_THROW(QuickSortIntegers(a, -1, 2), std::out_of_range);
  std::vector<double> keys{1, 0, 2};
  std::vector<int32_t> shortIdx{0, 1};
  EXPECT_THROW(QuickSortDoublesWithIndex(keys, shortIdx, 0, 2), std::out_of_range);
  EXPECT_EQ(keys, (std::vector<double>{1, 0, 2}));
}

// An input on which every middle pivot is the largest key of its range, so each
// partition peels off the last element: sorted in a thread with a 128 KiB stack, it must
// finish without exhausting the stack (one frame per element would not fit).
TEST(QuickSort, QuadraticInputDoesNotOverflowTheStack)
{
  const int n = 20000;
  std::vector<int32_t> slots(n);  // slot -> original position of the element now there
  std::iota(slots.begin(), slots.end(), 0);
  std::vector<int32_t> input(n);
  for (int hi = n - 1; hi > 0; --hi) {
    const int mid = hi / 2;
    input[slots[mid]] = hi;
    std::swap(slots[hi], slots[mid]);
  }
  input[slots[0]] = 0;

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 128 * 1024);
  pthread_t thread;
  auto run = [](void* data) -> void* {
    auto& v = *static_cast<std::vector<int32_t>*>(data);
    QuickSortIntegers(v, 0, static_cast<int32_t>(v.size()) - 1);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &input), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  for (int i = 0; i < n; ++i) ASSERT_EQ(input[i], i);
}

TEST(ShuffleIntegers, PermutesUniformlyAndDiffersBetweenCalls)
{
  T1DIntegerArray empty, one{4};
  ShuffleIntegers(empty);
  ShuffleIntegers(one);
  EXPECT_EQ(one, (T1DIntegerArray{4}));

  // Two shuffles in the same clock tick must differ (1 in 20! to fail by chance).
  T1DIntegerArray x(20), y(20);
  std::iota(x.begin(), x.end(), 0);
  std::iota(y.begin(), y.end(), 0);
  ShuffleIntegers(x);
  ShuffleIntegers(y);
  EXPECT_NE(x, y);
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  EXPECT_EQ(x, y);
  EXPECT_EQ(x.front(), 0);
  EXPECT_EQ(x.back(), 19);

  // The six permutations of three elements, 60000 draws: chi-square with 5 degrees of
  // freedom stays below 35.89 (scipy chi2.isf(1e-6, 5)) for a uniform shuffle.
  std::map<T1DIntegerArray, int> counts;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    T1DIntegerArray p{0, 1, 2};
    ShuffleIntegers(p);
    ++counts[p];
  }
  ASSERT_EQ(counts.size(), 6u);
  double chi = 0;
  for (const auto& [perm, c] : counts) chi += std::pow(c - draws / 6.0, 2) / (draws / 6.0);
  EXPECT_LT(chi, 35.89);
}

}  // namespace
