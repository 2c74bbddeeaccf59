#pragma once
// A fast 64-bit hash of a block of memory, to tell whether pictures and texels kept between
// paints still match what they were made from. Not for security.

#include <cstddef>
#include <cstdint>

uint64_t ContentHash(const void* data, size_t size);
