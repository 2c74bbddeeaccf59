/*
 * Builds input_event records with zero timestamps and flattens them into the contiguous bytes a
 * read of an event device returns, so that tests can cut the stream at any byte.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <linux/input.h>

// Kernel input events as a device delivers them: the bytes of struct input_event records.
inline std::vector<uint8_t> EventBytes(std::initializer_list<input_event> events)
{
  std::vector<uint8_t> bytes(events.size() * sizeof(input_event));
  size_t at = 0;
  for (const input_event& e : events) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&e);
    std::copy(raw, raw + sizeof e, bytes.begin() + ptrdiff_t(at));
    at += sizeof e;
  }
  return bytes;
}
inline input_event Rel(uint16_t code, int32_t value)
{
  return {{}, EV_REL, code, value};
}
inline input_event Abs(uint16_t code, int32_t value)
{
  return {{}, EV_ABS, code, value};
}
inline input_event Key(uint16_t code, int32_t value)
{
  return {{}, EV_KEY, code, value};
}
// The default code ends a group of events; SYN_DROPPED can be passed instead to mark lost events.
inline input_event Sync(uint16_t code = SYN_REPORT)
{
  return {{}, EV_SYN, code, 0};
}
