#pragma once

#include <array>
#include <string>

#include "document/elements/element_types.h"

class ResourceString;

// One row of the variable kinds table. The captions are user texts a language file may
// replace; a reference row shares the captions of its plain row.
struct TVarKindRow {
  std::string storedName;
  const ResourceString* caption = nullptr;
  bool reference = false;
  std::array<TElementType, 6> slots{};
  const ResourceString* auxCaption = nullptr;  // null for kinds without a parameter
};

// Row i (0..89); the reference rows 46..89 repeat rows 2..45 with "[R] " names.
const TVarKindRow& VarKindRow(int i);
// The row whose stored name equals the text, -1 when none.
int VarKindOfName(const std::string& storedName);
