#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/vector_types.h"

// In-place quicksorts of the range lo..hi (inclusive) of an array; elements outside
// it are not touched, and lo >= hi leaves the array unchanged. All share one
// algorithm: middle pivot, Hoare partitioning, so equal keys are exchanged among
// themselves (not stable) and companions move with them. A companion array or list
// is permuted in step with the keys. Strings compare by their UTF-16 code units
// (ordinal, case-sensitive: capitals before small letters).
// Raise std::out_of_range when lo < hi and the range (or a companion) is too short.

struct FB_Depth_Index {
  float depth = 0.0f;
  int32_t idx = 0;
};
using TFeedbackDepthArray = std::vector<FB_Depth_Index>;

void QuickSortIntegers(std::span<int32_t> a, int32_t lo, int32_t hi);
void QuickSortIntegerArray(T1DIntegerArray& a, int32_t lo, int32_t hi);
void QuickSortSingles(std::span<float> a, int32_t lo, int32_t hi);
void QuickSortDoubles(std::span<double> a, int32_t lo, int32_t hi);
// Ascending by depth; the whole record moves.
void QuickSortDepthIndex(TFeedbackDepthArray& a, int32_t lo, int32_t hi);
void QuickSortDoublesWithIndex(std::span<double> keys, std::span<int32_t> index, int32_t lo,
                               int32_t hi);
void QuickSortStringsWithIndex(std::span<std::string> keys, std::span<int32_t> index, int32_t lo,
                               int32_t hi);
void QuickSortDoublesWithIndexDesc(std::span<double> keys, std::span<int32_t> index, int32_t lo,
                                   int32_t hi);
void QuickSortStringsWithIndexDesc(std::span<std::string> keys, std::span<int32_t> index,
                                   int32_t lo, int32_t hi);

// Ascending float keys; exchange(i, j) is called with every exchange of keys i and j.
void QuickSortSinglesExchanging(std::span<float> keys, int32_t lo, int32_t hi,
                                const std::function<void(int32_t, int32_t)>& exchange);

// Ascending float keys with a list (any container with size() and operator[]) whose
// items are exchanged with the keys.
template <class List>
void QuickSortSinglesWithList(std::span<float> keys, List& list, int32_t lo, int32_t hi)
{
  if (lo < hi && (hi < 0 || static_cast<size_t>(hi) >= list.size()))
    throw std::out_of_range("QuickSortSinglesWithList: list shorter than the sorted range");
  QuickSortSinglesExchanging(keys, lo, hi, [&list](int32_t i, int32_t j) {
    using std::swap;
    swap(list[i], list[j]);
  });
}

namespace sorting_detail {

inline void CheckRange(size_t size, int32_t lo, int32_t hi, const char* what)
{
  if (lo < hi && (lo < 0 || static_cast<size_t>(hi) >= size))
    throw std::out_of_range(std::string(what) + ": index out of range");
}

// Hoare partitioning around the middle key. before(a, b) is the order sought;
// exchange(i, j) swaps keys and companions. The smaller part is sorted by recursion
// and the larger by the loop, so the stack stays shallow even on the quadratic case;
// the result is the same as sorting the left part first.
template <class Key, class Before, class Exchange>
void HoareSort(Key* keys, int32_t lo, int32_t hi, const Before& before, const Exchange& exchange)
{
  while (lo < hi) {
    const Key p = keys[lo + (hi - lo) / 2];
    int32_t i = lo, j = hi;
    do {
      while (before(keys[i], p)) ++i;
      while (before(p, keys[j])) --j;
      if (i <= j) {
        exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) HoareSort(keys, lo, j, before, exchange);
      lo = i;
    } else {
      if (i < hi) HoareSort(keys, i, hi, before, exchange);
      hi = j;
    }
  }
}

}  // namespace sorting_detail

// Ascending by before(x, y) over whole elements, with the algorithm above.
template <class T, class Before>
void QuickSortBy(std::span<T> a, int32_t lo, int32_t hi, const Before& before)
{
  sorting_detail::CheckRange(a.size(), lo, hi, "QuickSortBy");
  T* k = a.data();
  sorting_detail::HoareSort(k, lo, hi, before, [k](int32_t i, int32_t j) {
    using std::swap;
    swap(k[i], k[j]);
  });
}

// A uniformly random permutation in place (Fisher-Yates). The generator is seeded
// once per thread, so shuffles in quick succession differ.
void ShuffleIntegers(T1DIntegerArray& a);
