#pragma once
// Built-in stylised tooth outlines. Each table is a closed outline in outline units: the
// origin is the first landmark of the tooth (incisal edge or cusp), the +x axis runs to
// the second (apex), which lies at the kind's reference length.

#include <cstdint>
#include <span>

#include "document/measure/drawing.h"

struct TToothPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct TToothOutlines {
  std::span<const TToothPoint> tables[3];  // crown, root(s); drawn in this order
  int count = 0;
  int refLength = 0;
};

// The outlines of a tooth kind; null for the other kinds.
const TToothOutlines* ToothOutlinesOf(TGraphicKind kind);
