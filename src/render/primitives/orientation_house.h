#pragma once
// Triangle lists of the orientation indicator's house, in model units.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"

struct THousePart {
  int32_t id;  // picking identifier, 0 for parts drawn only outside picking
  uint32_t colour;  // red, green, blue, alpha from the high byte down
  uint32_t highlight;  // colour when highlighted
  TV3Array triangles;
};

// The parts in drawing order: the six identified ones, then door and windows,
// floor marker and frame.
const std::vector<THousePart>& HouseParts();
