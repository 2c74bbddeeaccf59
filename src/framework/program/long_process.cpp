#include "framework/program/long_process.h"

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
