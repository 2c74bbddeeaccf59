#pragma once

#include <cstdint>

// The built-in colour maps: red, green, blue of entries 0..255, interleaved.
struct IncludedMap {
  const char* name;
  uint8_t rgb[768];
};

constexpr int kIncludedMapCount = 76;
extern const IncludedMap kIncludedMaps[kIncludedMapCount];
