#pragma once

#include "framework/widgets/dpi_scale.h"

// Simulates a screen of `ppi` pixels per inch; restores the real one however a test ends.
struct ScreenPPI {
  explicit ScreenPPI(int ppi) { ScreenPixelsPerInchOverride = ppi; }
  ~ScreenPPI() { ScreenPixelsPerInchOverride = 0; }
};
