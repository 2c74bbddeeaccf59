#pragma once
// Helper threads kept for one region growing, which shares each slab of admission tests
// and the final writing of the labels over the cores without starting threads each time.
// Private to the region growing.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/program/long_process.h"

class TGrowCrew {
public:
  TGrowCrew()
  {
    const unsigned helpers = std::max(1u, std::thread::hardware_concurrency()) - 1;
    threads_.reserve(helpers);
    for (unsigned t = 0; t < helpers; ++t) threads_.emplace_back([this] { Serve(); });
  }
  ~TGrowCrew()
  {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
  }
  TGrowCrew(const TGrowCrew&) = delete;
  TGrowCrew& operator=(const TGrowCrew&) = delete;

  // Calls work(i) for every i in [0, count), items taken in blocks of `block` by whichever
  // thread is free. With mayStop the calling thread, which takes part, asks LongProcessGoOn
  // between its blocks (the helpers cannot ask: the run's state belongs to its thread);
  // false, some items left undone, once asked to stop. Returns when no thread works on.
  bool Share(size_t count, size_t block, bool mayStop, const std::function<void(size_t)>& work)
  {
    {
      std::unique_lock lock(mutex_);
      // A helper woken late for the round before finishes it (finding nothing) first.
      idle_.wait(lock, [&] { return busy_ == 0; });
      work_ = &work;
      count_ = count;
      block_ = block;
      next_ = 0;
      stop_ = false;
      ++round_;
    }
    if (count > block) wake_.notify_all();
    Take(mayStop);
    // Items not taken yet stay untaken, so that late helpers find nothing to do.
    next_ = count;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return busy_ == 0; });
    return !stop_;
  }

private:
  void Take(bool asks)
  {
    for (size_t start; !stop_ && (start = next_.fetch_add(block_)) < count_;) {
      for (size_t i = start; i < std::min(start + block_, count_); ++i) (*work_)(i);
      if (asks && !LongProcessGoOn()) stop_ = true;
    }
  }
  void Serve()
  {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return quit_ || round_ != seen; });
      if (quit_) return;
      seen = round_;
      ++busy_;
      lock.unlock();
      Take(false);
      lock.lock();
      if (--busy_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  const std::function<void(size_t)>* work_ = nullptr;
  size_t count_ = 0, block_ = 1;
  std::atomic<size_t> next_{0};
  std::atomic<bool> stop_{false};
  uint64_t round_ = 0;
  int32_t busy_ = 0;
  bool quit_ = false;
  std::vector<std::jthread> threads_;  // last: joined first, while the rest still exists
};
