/*
 * Checks the walk through a buffer of records of varying size: the next record starts at the end
 * of the current one, rounded up to 8 bytes. RawInputAlign is tested for that rounding on its own,
 * overflow included, and NextRawInputBlock for single steps and a chain of them.
 */
#include "platform/input/raw_input.h"

#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Records laid at 8-byte boundaries, each header giving the record's size in its second
// 32-bit field.
struct RecordBuffer {
  // Aligned so that offsets from the start round up just as the addresses do.
  alignas(8) uint8_t bytes[256] = {};
  void SetSize(size_t offset, uint32_t size) { std::memcpy(bytes + offset + 4, &size, 4); }
};

TEST(RawInputAlign, RoundsUpToTheNextMultipleOfEight)
{
  // UINT64_MAX - 7 is the largest multiple of 8 in 64 bits, so it is the highest address that can
  // still be rounded.
  const std::pair<uint64_t, uint64_t> cases[] = {{0, 0},
                                                 {1, 8},
                                                 {7, 8},
                                                 {8, 8},
                                                 {36, 40},
                                                 {39, 40},
                                                 {41, 48},
                                                 {UINT64_MAX - 8, UINT64_MAX - 7},
                                                 {UINT64_MAX - 7, UINT64_MAX - 7}};
  for (auto [address, aligned] : cases) EXPECT_EQ(RawInputAlign(address), aligned) << address;
}

TEST(RawInputAlign, AnAddressThatCannotBeRoundedUpOverflows)
{
  for (uint64_t address : {UINT64_MAX - 6, UINT64_MAX})
    EXPECT_THROW(RawInputAlign(address), std::overflow_error) << address;
}

TEST(NextRawInputBlock, TheNextRecordStartsAtTheAlignedEnd)
{
  // 40 bytes end on a boundary; 39 leave one byte of padding, 36 leave four.
  for (auto [size, next] : {std::pair{40u, 40}, {39u, 40}, {36u, 40}}) {
    RecordBuffer buffer;
    buffer.SetSize(0, size);
    EXPECT_EQ(NextRawInputBlock(buffer.bytes) - buffer.bytes, next) << size;
  }
}

TEST(NextRawInputBlock, WalksRecordsOfMixedSizes)
{
  RecordBuffer buffer;
  buffer.SetSize(0, 36);
  buffer.SetSize(40, 40);
  buffer.SetSize(80, 17);
  const uint8_t* record = buffer.bytes;
  std::vector<ptrdiff_t> starts;
  // Each result is the next argument: 0 + 36 rounds to 40, 40 + 40 is 80, and 80 + 17 = 97 rounds
  // to 104, just past the last record.
  for (int i = 0; i < 3; ++i) starts.push_back((record = NextRawInputBlock(record)) - buffer.bytes);
  EXPECT_EQ(starts, (std::vector<ptrdiff_t>{40, 80, 104}));
}

}  // namespace
