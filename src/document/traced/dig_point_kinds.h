#pragma once

#include "document/traced/dig_point.h"

// One row of the landmark kinds table.
struct TDigPointKindRow {
  TDigPointKind kind;
  const char* storedName;
  const char* caption;
  array5ElementType slots;
  const char* auxLabels;
};

// Rows 0..16 for dk_Normal .. dk_ObjFixed; row index = kind - 1.
extern const TDigPointKindRow kDigPointKinds[17];
