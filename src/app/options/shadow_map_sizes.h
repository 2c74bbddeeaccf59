#pragma once

#include <array>
#include <cstdint>

// The shadow-map sizes the options offer, in pixels; the item shown is the size stored.
inline constexpr std::array<int32_t, 4> ShadowMapSizes{512, 1024, 2048, 4096};

// The item of a stored size; -1 when the size is none of them.
int ShadowMapSizeItem(int32_t size);
