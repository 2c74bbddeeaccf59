#pragma once
// Opaque colours as drawn pixels read back from a bitmap: 0xAARRGGBB.

#include <cstdint>

inline constexpr uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr uint32_t kBlack = 0xFF000000u;
inline constexpr uint32_t kGrey = 0xFF808080u;
inline constexpr uint32_t kRed = 0xFFFF0000u;
inline constexpr uint32_t kGreen = 0xFF00FF00u;
inline constexpr uint32_t kBlue = 0xFF0000FFu;
inline constexpr uint32_t kYellow = 0xFFFFFF00u;
inline constexpr uint32_t kAqua = 0xFF00FFFFu;
inline constexpr uint32_t kAzure = 0xFF007FFFu;
