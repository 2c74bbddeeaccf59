/*
 * Answers whether a long operation may go on and moves its progress bar on the way. The question
 * goes to the calling thread's TLongRunFrame when it has one, which also lets events through, and
 * otherwise to the plain LongProcessStop flag. KeepUIResponsive uses the same path but ignores the
 * answer.
 */
#include "framework/program/long_process.h"

#include <chrono>

#include "framework/program/long_run.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"

std::atomic<bool> LongProcessStop{false};

bool LongProcessGoOn()
{
  if (TLongRunFrame* frame = TLongRunFrame::Current()) return frame->GoOn();
  return !LongProcessStop;
}

bool TProgressGauge::Step(int32_t position)
{
  ProgressBarStep(this, position);
  return LongProcessGoOn();
}

bool LongProcessStep(TProgressGauge* gauge, int32_t position)
{
  return gauge ? gauge->Step(position) : LongProcessGoOn();
}

namespace {

int32_t TickCount()
{
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // Going through uint32_t keeps the low 32 bits, so the result turns negative after 2^31 ms,
  // about 24.9 days.
  return static_cast<int32_t>(static_cast<uint32_t>(ms.count()));
}

}  // namespace

int32_t KeepUIResponsive()
{
  thread_local int32_t lastLook = 0;
  const int32_t tick = TickCount();
  if (tick != lastLook) {
    LongProcessGoOn();
    // Read again because letting events through may itself have taken time; the caller still gets
    // the tick from before.
    lastLook = TickCount();
  }
  return tick;
}
