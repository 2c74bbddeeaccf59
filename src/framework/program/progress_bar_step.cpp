/*
 * Makes a progress bar jump to its position by overshooting one step and coming back, then lets
 * the long run go on.
 */
#include "framework/program/progress_bar_step.h"

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"

void ProgressBarStep(TProgressGauge* bar, int32_t position)
{
  if (bar) {
    if (position < bar->Max()) {
      bar->SetPosition(position + 1);
      bar->SetPosition(position);
    } else {
      // The overshoot needs room: for position 100 of 100 the maximum is 101 for a moment, then
      // 100 again.
      bar->SetMax(position + 1);
      bar->SetPosition(bar->Max());
      bar->SetPosition(bar->Max() - 1);
      bar->SetMax(position);
    }
  }
  LongProcessGoOn();
}
