#include "framework/program/work_crew.h"

#include <algorithm>
#include <chrono>

#include "framework/program/long_process.h"

namespace {

bool AskRun(const TShareWatch& watch)
{
  if (!watch.asks) return true;
  if (!watch.gauge) return LongProcessGoOn();
  return LongProcessStep(watch.gauge, watch.progress ? watch.progress() : 0);
}

}  // namespace

TWorkCrew::TWorkCrew(int32_t threads)
{
  helpers_ = threads > 0 ? threads
                         : static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

TWorkCrew::~TWorkCrew()
{
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
}

bool TWorkCrew::RunOnCaller(size_t count, size_t block, const TShareWatch& watch,
                            const TBlockWork& blocks)
{
  for (size_t start = 0; start < count; start += block) {
    if (!blocks(0, start, std::min(start + block, count))) return false;
    if (!AskRun(watch)) return false;
  }
  return true;
}

bool TWorkCrew::ShareBlocks(size_t count, size_t block, const TShareWatch& watch,
                            const TBlockWork& blocks)
{
  block = std::max<size_t>(block, 1);
  if (count <= block || helpers_ <= 1) return RunOnCaller(count, block, watch, blocks);
  if (threads_.empty()) {
    threads_.reserve(static_cast<size_t>(helpers_));
    for (int32_t t = 0; t < helpers_; ++t) threads_.emplace_back([this, t] { Serve(t); });
  }
  std::unique_lock lock(mutex_);
  blocks_ = &blocks;
  count_ = count;
  block_ = block;
  next_ = 0;
  stop_ = false;
  failure_ = nullptr;
  pending_ = helpers_;
  ++round_;
  wake_.notify_all();
  const auto finished = [this] { return pending_ == 0; };
  using namespace std::chrono_literals;
  if (!watch.asks) done_.wait(lock, finished);
  while (!done_.wait_for(lock, 5ms, finished)) {
    if (stop_) continue;
    lock.unlock();
    const bool goOn = AskRun(watch);
    lock.lock();
    if (!goOn) stop_ = true;
  }
  blocks_ = nullptr;
  if (failure_) std::rethrow_exception(failure_);
  return !stop_;
}

void TWorkCrew::Take(int32_t thread)
{
  try {
    for (size_t start; !stop_ && (start = next_.fetch_add(block_)) < count_;)
      if (!(*blocks_)(thread, start, std::min(start + block_, count_))) stop_ = true;
  } catch (...) {
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
    stop_ = true;
  }
}

void TWorkCrew::Serve(int32_t thread)
{
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return quit_ || round_ != seen; });
    if (quit_) return;
    seen = round_;
    lock.unlock();
    Take(thread);
    lock.lock();
    if (--pending_ == 0) done_.notify_one();
  }
}
