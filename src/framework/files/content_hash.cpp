#include "framework/files/content_hash.h"

#include <cstring>

// 64-bit words in four lanes, mixed at the end with the tail bytes and the size.
uint64_t ContentHash(const void* data, size_t size)
{
  const auto* bytes = static_cast<const uint8_t*>(data);
  constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
  uint64_t lane[4] = {1, 2, 3, 4};
  size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int l = 0; l < 4; ++l) {
      uint64_t w;
      std::memcpy(&w, bytes + i + 8 * l, 8);
      lane[l] = (lane[l] ^ w) * k;
      lane[l] ^= lane[l] >> 29;
    }
  uint64_t h = size;
  for (; i < size; ++i) h = (h ^ bytes[i]) * k;
  for (const uint64_t l : lane) h = (h ^ l) * k;
  return h ^ (h >> 32);
}
