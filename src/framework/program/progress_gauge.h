#pragma once

#include <cstdint>

// A progress bar as seen by logic code: the window layer implements it over its
// own widget, tests over a recording fake. Long operations step it through
// ProgressBarStep and may run on a worker thread; the implementation marshals to
// the user-interface thread where it must.
class TProgressGauge {
public:
  virtual ~TProgressGauge() = default;
  virtual int32_t Position() const = 0;
  virtual void SetPosition(int32_t position) = 0;
  virtual int32_t Max() const = 0;
  virtual void SetMax(int32_t max) = 0;
};
