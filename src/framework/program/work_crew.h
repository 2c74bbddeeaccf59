#pragma once
// Helper threads kept for one piece of heavy work, sharing its items over the cores. The
// calling thread hands the items out and, while the helpers work, answers the run's
// progress bar and Stop (only the run's own thread may ask it), so a share of large items
// still stops within a second.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "framework/program/progress_gauge.h"

// What the calling thread does while the helpers work.
struct TShareWatch {
  // Ask the run whether to go on (LongProcessStep) every few milliseconds.
  bool asks = false;
  // With asks: the bar stepped to progress(), which is read on the calling thread.
  TProgressGauge* gauge = nullptr;
  std::function<int32_t()> progress;
};

class TWorkCrew {
public:
  // threads 0: one helper per core; the helpers start with the first share that needs them.
  explicit TWorkCrew(int32_t threads = 0);
  ~TWorkCrew();
  TWorkCrew(const TWorkCrew&) = delete;
  TWorkCrew& operator=(const TWorkCrew&) = delete;

  int32_t Threads() const { return helpers_; }

  // Calls work(thread, i) for every i in [0, count), items taken in blocks of `block` by
  // whichever helper is free (thread in [0, Threads())). A work returning bool stops the
  // share with false. Returns false, items left undone, once stopped by the run or by the
  // work. An exception of the work stops the other helpers and is raised again here. A
  // share of a single block runs on the calling thread.
  template <class Work>
  bool Share(size_t count, size_t block, const TShareWatch& watch, Work&& work)
  {
    return ShareBlocks(count, block, watch, [&work](int32_t thread, size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) {
        if constexpr (std::is_same_v<std::invoke_result_t<Work&, int32_t, size_t>, bool>) {
          if (!work(thread, i)) return false;
        } else {
          work(thread, i);
        }
      }
      return true;
    });
  }

  // Whether the share under way was stopped: work on large items reads it between steps.
  bool Stopping() const { return stop_; }

private:
  using TBlockWork = std::function<bool(int32_t thread, size_t begin, size_t end)>;
  bool ShareBlocks(size_t count, size_t block, const TShareWatch& watch, const TBlockWork& blocks);
  bool RunOnCaller(size_t count, size_t block, const TShareWatch& watch, const TBlockWork& blocks);
  void Take(int32_t thread);
  void Serve(int32_t thread);

  int32_t helpers_ = 1;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const TBlockWork* blocks_ = nullptr;
  size_t count_ = 0, block_ = 1;
  std::atomic<size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::exception_ptr failure_;
  uint64_t round_ = 0;
  int32_t pending_ = 0;  // helpers not yet through the current round
  bool quit_ = false;
  std::vector<std::jthread> threads_;  // last: joined first, while the rest still exists
};

// One share on a crew made for it, for work done once.
template <class Work>
bool ShareWork(size_t count, size_t block, const TShareWatch& watch, Work&& work)
{
  TWorkCrew crew;
  return crew.Share(count, block, watch, std::forward<Work>(work));
}
