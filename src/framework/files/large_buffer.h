#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reserves room for `size` bytes in `buffer`. A buffer of several megabytes is backed by
// huge pages where the system offers them on request, so that filling it takes one page
// fault per 2 MiB instead of one per 4 KiB; the request is advice, and a refusal only
// costs speed.
void ReserveLargeBuffer(std::string& buffer, size_t size);
// Advises huge pages for the whole huge pages inside [data, data + bytes); nothing for a
// range under 4 MiB.
void AdviseHugePages(const void* data, size_t bytes);
// Reserves room for `count` items of a vector of plain records, backed by huge pages as
// above. Call it on an empty vector that is about to be sized once: the reservation is
// exact, so a vector grown step by step would lose its doubling.
template <class T> void ReserveLargeVector(std::vector<T>& buffer, size_t count)
{
  buffer.reserve(count);
  AdviseHugePages(buffer.data(), count * sizeof(T));
}
