#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// A little-endian VIFF file image of one band: the 1024-byte header (w by h samples of
// the given storage type, pixels of 0.001 in both directions), then the sample bytes.
inline std::string ViffFileImage(int32_t w, int32_t h, int32_t storage, const std::string& samples)
{
  std::string s(1024, '\0');
  s[0] = '\xAB', s[1] = 1, s[4] = 8;
  auto put = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
  };
  const float pixelSize = 0.001f;
  uint32_t sizeBits;
  std::memcpy(&sizeBits, &pixelSize, 4);
  put(520, static_cast<uint32_t>(w)), put(524, static_cast<uint32_t>(h));
  put(540, sizeBits), put(544, sizeBits);
  put(560, 1), put(564, static_cast<uint32_t>(storage));
  return s + samples;
}
