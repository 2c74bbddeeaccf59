#pragma once

#include <cstdint>

// Stepping through a buffer of raw-input records laid one after another. Each record
// starts with a header whose second 32-bit field is the record's size in bytes; the next
// record starts at the first address after it that is a multiple of 8.

// The address (or offset) rounded up to the next multiple of 8; unchanged when it is one.
// Throws std::overflow_error when the result passes the 64-bit range.
uint64_t RawInputAlign(uint64_t address);

// The start of the record after the one at record: the aligned end of that record.
// Throws std::overflow_error when the address arithmetic overflows.
const uint8_t* NextRawInputBlock(const uint8_t* record);
