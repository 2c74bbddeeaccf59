/*
 * Splits an index range over threads and waits for them all.
 */
#include "mesh/compare/vertex_ranges.h"

#include <algorithm>
#include <thread>
#include <vector>

void ForEachRange(size_t count, const std::function<void(size_t begin, size_t end)>& work)
{
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // 5000 items give at most 2 parts of 2500; fewer than 4096 stay on the calling thread.
  const size_t parts = std::clamp<size_t>(count / 2048, 1, cores);
  const size_t step = count / parts;
  std::vector<std::jthread> helpers;
  helpers.reserve(parts - 1);
  for (size_t p = 1; p < parts; ++p) {
    // The last part also takes the remainder of the division.
    const size_t begin = p * step, end = p + 1 == parts ? count : begin + step;
    helpers.emplace_back([&work, begin, end] { work(begin, end); });
  }
  // Leaving the function joins the jthreads, which keeps the captured reference to work valid
  // while they run.
  work(0, parts == 1 ? count : step);
}
