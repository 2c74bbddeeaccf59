#pragma once

#include <cstdint>

#include "document/elements/tracing_windows.h"

// The main window's reference and tool state as the test sets it.
struct TFixedTracingContext : TTracingContext {
  TRadChild* theReference() override { return reference; }
  TRadChild* ReferenceObject() override { return referenceObject; }
  int32_t Current2DTool() override { return tool; }
  bool DigitizedDotsShown() override { return dotsShown; }

  TRadChild* reference = nullptr;
  TRadChild* referenceObject = nullptr;
  int32_t tool = 0;
  bool dotsShown = false;
};
