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
// The same for room for `count` 16-bit samples.
void ReserveLargeBuffer(std::vector<uint16_t>& buffer, size_t count);
