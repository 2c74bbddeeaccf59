/*
 * Lists the event devices, opens them, asks the kernel for their names and capability bits, and
 * turns what they send into TInputEvent values. The functions work on a plain descriptor that the
 * caller owns and must close. One TInputEventStream belongs to one descriptor, because it keeps
 * the bytes of an unfinished event between calls.
 */
#include "platform/input/input_events.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

std::string InputDeviceFolder = "/dev/input";

namespace {

// The kernel fills these arrays in units of unsigned long, so the word width follows the platform.
constexpr int BitsPerWord = int(sizeof(unsigned long) * CHAR_BIT);

int MaxCode(int eventType)
{
  switch (eventType) {
    case EV_KEY: return KEY_MAX;
    case EV_REL: return REL_MAX;
    case EV_ABS: return ABS_MAX;
    default: return EV_MAX;
  }
}

}  // namespace

bool HasInputBit(const TInputBits& bits, int bit)
{
  const size_t word = size_t(bit / BitsPerWord);
  // The range tests come before the indexing, so negative codes and codes beyond the array read as
  // clear. With 64-bit words, bit 70 is bit 6 of word 1.
  return bit >= 0 && word < bits.size() && ((bits[word] >> (bit % BitsPerWord)) & 1UL);
}

TInputBits MakeInputBits(int maxCode, std::initializer_list<int> codes)
{
  // maxCode itself must fit, hence the extra word: with 64-bit words, 63 needs one and 64 needs
  // two. Codes must not exceed maxCode, as the loop does not check them.
  TInputBits bits(size_t(maxCode / BitsPerWord + 1), 0UL);
  for (int code : codes) bits[size_t(code / BitsPerWord)] |= 1UL << (code % BitsPerWord);
  return bits;
}

std::vector<std::string> InputEventDevices()
{
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(InputDeviceFolder, ec))
    if (entry.path().filename().string().rfind("event", 0) == 0)
      paths.push_back(entry.path().string());
  // This is text order, so "event10" comes before "event2".
  std::sort(paths.begin(), paths.end());
  return paths;
}

int OpenInputDevice(const std::string& path)
{
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

std::string InputDeviceName(int fd)
{
  // The last byte is kept from the kernel and stays zero, so the name is terminated even when cut.
  char name[256] = {};
  if (ioctl(fd, EVIOCGNAME(sizeof name - 1), name) < 0) return {};
  return name;
}

TInputBits InputDeviceBits(int fd, int eventType)
{
  TInputBits bits = MakeInputBits(MaxCode(eventType), {});
  if (ioctl(fd, EVIOCGBIT(eventType, bits.size() * sizeof(unsigned long)), bits.data()) < 0)
    std::fill(bits.begin(), bits.end(), 0UL);
  return bits;
}

std::vector<TInputEvent> TInputEventStream::Take(const uint8_t* bytes, size_t count)
{
  pending_.insert(pending_.end(), bytes, bytes + count);
  std::vector<TInputEvent> events;
  size_t used = 0;
  // Only whole events are taken. Where an event has 24 bytes, 60 pending bytes give two events and
  // 12 wait. The copy avoids reading the struct from an unaligned address.
  for (; pending_.size() - used >= sizeof(input_event); used += sizeof(input_event)) {
    input_event e;
    std::memcpy(&e, pending_.data() + used, sizeof e);
    events.push_back({e.type, e.code, e.value});
  }
  pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(used));
  return events;
}

std::vector<TInputEvent> TInputEventStream::Drain(int fd)
{
  std::vector<TInputEvent> events;
  uint8_t buffer[64 * sizeof(input_event)];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      std::vector<TInputEvent> more = Take(buffer, size_t(got));
      events.insert(events.end(), more.begin(), more.end());
      continue;
    }
    // An interrupted read is repeated. Having nothing more to read is the normal way out; an end
    // or another error sets ended_, which is never cleared, and events read before it are still
    // returned.
    if (got < 0 && errno == EINTR) continue;
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) ended_ = true;
    return events;
  }
}
