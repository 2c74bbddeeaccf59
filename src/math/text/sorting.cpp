/*
 * Gives the shared HoareSort template its key orders and exchange steps. Each sort runs CheckRange
 * first and then works on raw pointers, because HoareSort tests no bounds itself. Companion arrays
 * stay in step since one exchange moves both key and companion. ShuffleIntegers stands apart and
 * draws on a random generator instead.
 */
#include "math/text/sorting.h"

#include <random>
#include <string_view>

namespace {

using sorting_detail::CheckRange;
using sorting_detail::HoareSort;

template <class Key>
void SortPlain(std::span<Key> a, int32_t lo, int32_t hi, const char* what)
{
  CheckRange(a.size(), lo, hi, what);
  Key* k = a.data();
  HoareSort(
      k, lo, hi, [](const Key& x, const Key& y) { return x < y; },
      [k](int32_t i, int32_t j) { std::swap(k[i], k[j]); });
}

template <class Key, class Before>
void SortWithIndex(std::span<Key> keys, std::span<int32_t> index, int32_t lo, int32_t hi,
                   const Before& before, const char* what)
{
  CheckRange(keys.size(), lo, hi, what);
  // Only the positions up to hi have to exist in index, so its length may differ from that of
  // keys.
  CheckRange(index.size(), lo, hi, what);
  Key* k = keys.data();
  int32_t* x = index.data();
  HoareSort(k, lo, hi, before, [k, x](int32_t i, int32_t j) {
    std::swap(k[i], k[j]);
    std::swap(x[i], x[j]);
  });
}

// Order of the UTF-16 code units of two UTF-8 texts. It equals byte order except
// that characters above U+FFFF (surrogates in UTF-16, lead bytes F0-F4) come before
// those of U+E000..U+FFFF (lead bytes EE, EF).
int CompareUtf16(std::string_view a, std::string_view b)
{
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // char may be signed, and bytes from 0x80 up would then sort before ASCII.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    // U+1F600 starts with F0 and U+FF01 with EF, yet in UTF-16 D83D is below FF01, so the first
    // must come before. Continuation bytes lie below C0 and never meet these tests.
    if (x >= 0xF0 && (y == 0xEE || y == 0xEF)) return -1;
    if (y >= 0xF0 && (x == 0xEE || x == 0xEF)) return 1;
    return x < y ? -1 : 1;
  }
  // With a common prefix the shorter text comes first.
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

void QuickSortIntegers(std::span<int32_t> a, int32_t lo, int32_t hi)
{
  SortPlain(a, lo, hi, "QuickSortIntegers");
}

void QuickSortIntegerArray(T1DIntegerArray& a, int32_t lo, int32_t hi)
{
  SortPlain(std::span<int32_t>(a), lo, hi, "QuickSortIntegerArray");
}

void QuickSortSingles(std::span<float> a, int32_t lo, int32_t hi)
{
  SortPlain(a, lo, hi, "QuickSortSingles");
}

void QuickSortDoubles(std::span<double> a, int32_t lo, int32_t hi)
{
  SortPlain(a, lo, hi, "QuickSortDoubles");
}

void QuickSortDepthIndex(TFeedbackDepthArray& a, int32_t lo, int32_t hi)
{
  CheckRange(a.size(), lo, hi, "QuickSortDepthIndex");
  FB_Depth_Index* k = a.data();
  HoareSort(
      k, lo, hi,
      [](const FB_Depth_Index& x, const FB_Depth_Index& y) {
        return static_cast<double>(x.depth) < static_cast<double>(y.depth);
      },
      [k](int32_t i, int32_t j) { std::swap(k[i], k[j]); });
}

void QuickSortSinglesExchanging(std::span<float> keys, int32_t lo, int32_t hi,
                                const std::function<void(int32_t, int32_t)>& exchange)
{
  CheckRange(keys.size(), lo, hi, "QuickSortSingles");
  float* k = keys.data();
  HoareSort(
      k, lo, hi, [](float x, float y) { return static_cast<double>(x) < static_cast<double>(y); },
      [k, &exchange](int32_t i, int32_t j) {
        std::swap(k[i], k[j]);
        // Runs after the keys have moved, and also with i equal to j when both scans meet on one
        // element, so the callback must cope with that.
        exchange(i, j);
      });
}

void QuickSortDoublesWithIndex(std::span<double> keys, std::span<int32_t> index, int32_t lo,
                               int32_t hi)
{
  SortWithIndex(
      keys, index, lo, hi, [](double x, double y) { return x < y; }, "QuickSortDoublesWithIndex");
}

void QuickSortDoublesWithIndexDesc(std::span<double> keys, std::span<int32_t> index, int32_t lo,
                                   int32_t hi)
{
  // The test has to be strict: the scans in HoareSort stop at a key equal to the pivot, and >=
  // would let them run out of the range.
  SortWithIndex(
      keys, index, lo, hi, [](double x, double y) { return x > y; },
      "QuickSortDoublesWithIndexDesc");
}

void QuickSortStringsWithIndex(std::span<std::string> keys, std::span<int32_t> index, int32_t lo,
                               int32_t hi)
{
  SortWithIndex(
      keys, index, lo, hi,
      [](const std::string& x, const std::string& y) { return CompareUtf16(x, y) < 0; },
      "QuickSortStringsWithIndex");
}

void QuickSortStringsWithIndexDesc(std::span<std::string> keys, std::span<int32_t> index,
                                   int32_t lo, int32_t hi)
{
  SortWithIndex(
      keys, index, lo, hi,
      [](const std::string& x, const std::string& y) { return CompareUtf16(x, y) > 0; },
      "QuickSortStringsWithIndexDesc");
}

void ShuffleIntegers(T1DIntegerArray& a)
{
  thread_local std::mt19937_64 generator{std::random_device{}()};
  // For three elements i takes the values 2 and 1; arrays of size 0 or 1 skip the body.
  for (size_t i = a.size(); i-- > 1;) {
    // The range includes i, so an element may stay where it is; without that some permutations
    // could not occur.
    std::uniform_int_distribution<size_t> pick(0, i);
    std::swap(a[i], a[pick(generator)]);
  }
}
