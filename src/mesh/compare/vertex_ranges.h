#pragma once
// Work over index ranges split across every core.

#include <cstddef>
#include <functional>

// Calls work(begin, end) on disjoint consecutive ranges covering 0..count-1, one per
// hardware thread (at most one per 2048 items), and returns when all have returned.
// The first range runs on the calling thread.
void ForEachRange(size_t count, const std::function<void(size_t begin, size_t end)>& work);
