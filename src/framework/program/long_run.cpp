/*
 * Runs long operations and keeps track of the runs alive on every thread. RunLongProcess runs a
 * nested operation inline, hands an outermost one to the installed runner, or runs it without a
 * window. Each run is marked by a TLongRunFrame: a thread-local chain links the frames of one
 * thread, while counters under RunsLock cover all threads. When the last frame ends, the work held
 * by WhenLongRunEnds is carried out.
 */
#include "framework/program/long_run.h"

#include <chrono>
#include <exception>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/program/long_worker.h"
#include "framework/program/services.h"

namespace {

// Events are let through at most this often while a run steps.
constexpr int64_t kPumpIntervalMs = 50;

TLongProcessRunner* InstalledRunner = nullptr;
thread_local TLongRunFrame* CurrentFrame = nullptr;

// Frames alive on every thread, and the work held until the last one ends.
std::mutex RunsLock;
int32_t RunsUnderWay = 0;
int32_t RunsHoldingDisplays = 0;
std::vector<std::function<void()>> HeldWork;

int64_t NowMs()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TLongProcessStruct RunWithoutWindow(const TLongProcedure& operation,
                                    const TLongProcessStruct& params,
                                    const TLongRunOptions& options)
{
  if (options.offThread) {
    // The frame has neither a bar nor an event callback; it marks the run while this thread waits
    // for the worker.
    const TLongRunFrame frame(nullptr, {});
    TLongWorker worker(operation, params);
    TLongProcessStruct block = worker.Finish();
    if (worker.Error()) std::rethrow_exception(worker.Error());
    return block;
  }
  const TGaugeScope gauge(options.message, 0);
  // Declared after gauge so that it is destroyed first: the frame keeps a pointer to the gauge's
  // bar.
  const TLongRunFrame frame(gauge.Bar(), {}, {}, !options.drawsAsItGoes);
  TLongProcessStruct block = params;
  block.gauge = gauge.Bar();
  operation(block);
  // The bar belongs to this run, so the returned block must not carry a pointer to it.
  block.gauge = nullptr;
  return block;
}

}  // namespace

// Half the lowest int64_t as the last event time makes the first GoOn let events through at once,
// without overflow in the subtraction there.
TLongRunFrame::TLongRunFrame(TProgressGauge* gauge, std::function<void()> letEventsThrough,
                             std::stop_token token, bool holdDisplays)
    : gauge_(gauge),
      letEventsThrough_(std::move(letEventsThrough)),
      token_(std::move(token)),
      outer_(CurrentFrame),
      lastPumpMs_(std::numeric_limits<int64_t>::min() / 2),
      holdDisplays_(holdDisplays)
{
  CurrentFrame = this;
  const std::lock_guard<std::mutex> lock(RunsLock);
  // Only the first frame clears the flag; a nested or parallel run starting later must not wipe
  // out a stop already asked for.
  if (RunsUnderWay++ == 0) LongProcessStop = false;
  if (holdDisplays_) ++RunsHoldingDisplays;
}

TLongRunFrame::~TLongRunFrame()
{
  CurrentFrame = outer_;
  std::vector<std::function<void()>> held;
  {
    const std::lock_guard<std::mutex> lock(RunsLock);
    if (holdDisplays_) --RunsHoldingDisplays;
    if (--RunsUnderWay > 0) return;
    LongProcessStop = false;
    // The work is taken out under the lock but run after its release, since it may start a run or
    // call WhenLongRunEnds, and both lock this non-recursive mutex. It must not throw, because it
    // runs inside a destructor.
    held.swap(HeldWork);
  }
  for (const std::function<void()>& work : held) work();
}

TLongRunFrame* TLongRunFrame::Current()
{
  return CurrentFrame;
}

bool TLongRunFrame::GoOn()
{
  if (letEventsThrough_ && NowMs() - lastPumpMs_ >= kPumpIntervalMs) {
    letEventsThrough_();
    // Taken after the callback, so the 50 ms count from the end of the event handling, however
    // long that took.
    lastPumpMs_ = NowMs();
  }
  return !LongProcessStop && !token_.stop_requested();
}

TLongProcessStruct RunLongProcess(const TLongProcedure& operation, const TLongProcessStruct& params,
                                  const TLongRunOptions& options)
{
  if (TLongRunFrame* frame = TLongRunFrame::Current()) {
    TLongProcessStruct block = params;
    // A nested run reports to the outer run's bar, whatever gauge params held.
    block.gauge = frame->Gauge();
    operation(block);
    block.gauge = nullptr;
    return block;
  }
  if (InstalledRunner) return InstalledRunner->Run(operation, params, options);
  return RunWithoutWindow(operation, params, options);
}

bool LongProcessHoldsDisplays()
{
  const std::lock_guard<std::mutex> lock(RunsLock);
  return RunsHoldingDisplays > 0;
}

void WhenLongRunEnds(std::function<void()> work)
{
  {
    const std::lock_guard<std::mutex> lock(RunsLock);
    if (RunsUnderWay > 0) {
      HeldWork.push_back(std::move(work));
      return;
    }
  }
  // Reached with the lock released, so work may itself use the functions that take it.
  work();
}

void InstallLongProcessRunner(TLongProcessRunner* runner)
{
  InstalledRunner = runner;
}
