#pragma once

#include <array>
#include <string>

#include "document/elements/element_types.h"

// One row of the variable kinds table.
struct TVarKindRow {
  std::string storedName;
  std::string caption;
  bool reference = false;
  std::array<TElementType, 6> slots{};
  std::string auxCaption;
};

// Row i (0..89); the reference rows 46..89 repeat rows 2..45 with "[R] " names.
const TVarKindRow& VarKindRow(int i);
// The row whose stored name equals the text, -1 when none.
int VarKindOfName(const std::string& storedName);
