#include "platform/input/raw_input.h"

#include <cstring>
#include <stdexcept>

uint64_t RawInputAlign(uint64_t address)
{
  uint64_t padded = 0;
  if (__builtin_add_overflow(address, uint64_t(7), &padded))
    throw std::overflow_error("RawInputAlign: the address passes the 64-bit range");
  return padded & ~uint64_t(7);
}

const uint8_t* NextRawInputBlock(const uint8_t* record)
{
  uint32_t size = 0;  // the header's second field
  std::memcpy(&size, record + sizeof(uint32_t), sizeof size);
  uint64_t end = 0;
  if (__builtin_add_overflow(uint64_t(reinterpret_cast<uintptr_t>(record)), uint64_t(size), &end))
    throw std::overflow_error("NextRawInputBlock: the record's end passes the 64-bit range");
  return reinterpret_cast<const uint8_t*>(uintptr_t(RawInputAlign(end)));
}
