#pragma once
// The rays of a software stage cast on all cores. The calling thread takes part and waits
// for the others, so a stage still runs within the call that asked for it; every ray
// writes only its own pixel, so the picture does not depend on how the rays are shared.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Calls cast(i) once for every i in [0, count), rays taken in blocks by whichever thread
// is free; serial when asked (a march whose result depends on the order of the rays) or
// when there are too few rays to share.
template <class Cast>
void CastRays(size_t count, bool serial, Cast&& cast)
{
  constexpr size_t Block = 64;
  const size_t threads = serial
                             ? 1
                             : std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                                (count + Block - 1) / Block);
  if (threads <= 1) {
    for (size_t i = 0; i < count; ++i) cast(i);
    return;
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t start; (start = next.fetch_add(Block)) < count;)
      for (size_t i = start; i < std::min(start + Block, count); ++i) cast(i);
  };
  std::vector<std::jthread> helpers;
  helpers.reserve(threads - 1);
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
}
