#pragma once

#include <string>

#include "document/measure/drawing.h"

// One row of the drawing kinds table; row index = TGraphicKind.
struct TGraphicKindRow {
  TGraphicKind kind;
  const char* storedName;
  const char* caption;
  TElementType connects;
  int minRefs;
  int flags;  // 1 aux1, 2 option list, 4 marker shape, 8 aux2, 16 text parameter
  const char* aux1Caption;
  const char* aux2Caption;
  const char* optionHeader;
  const char* options[3];
  const char* slots[6];
};

extern const TGraphicKindRow kGraphicKinds[32];

// A caption of the table (a kind, parameter, option or reference slot) as the user reads
// it; empty for an empty caption.
std::string GraphicKindText(const char* text);
