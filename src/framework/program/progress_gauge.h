#pragma once

#include <cstdint>

// A progress bar as seen by logic code, and the progress object of a long run: the
// window layer implements it over its own widget, a worker thread over atomic counters
// (TAtomicGauge), tests over a recording fake. Long operations step it through
// Step (or LongProcessStep where the gauge may be null).
class TProgressGauge {
public:
  virtual ~TProgressGauge() = default;
  virtual int32_t Position() const = 0;
  virtual void SetPosition(int32_t position) = 0;
  virtual int32_t Max() const = 0;
  virtual void SetMax(int32_t max) = 0;
  // Reports position and answers whether to go on (LongProcessStep).
  bool Step(int32_t position);
};

// Sets a gauge (none when null) to 0 of max.
inline void StartGauge(TProgressGauge* gauge, int32_t max)
{
  if (!gauge) return;
  gauge->SetMax(max);
  gauge->SetPosition(0);
}
