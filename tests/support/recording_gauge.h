#pragma once
// A progress gauge that only keeps what it was last set to, for tests that follow a run's
// steps.

#include <cstdint>

#include "framework/program/progress_gauge.h"

class TRecordingGauge : public TProgressGauge {
public:
  explicit TRecordingGauge(int32_t position = 0, int32_t max = 0) : position(position), max(max) {}
  int32_t Position() const override { return position; }
  void SetPosition(int32_t p) override { position = p; }
  int32_t Max() const override { return max; }
  void SetMax(int32_t m) override { max = m; }
  int32_t position;
  int32_t max;
};
