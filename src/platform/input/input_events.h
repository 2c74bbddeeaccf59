#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Kernel input devices (evdev): finding them, asking what they report and reading their
// events. Devices are opened read-only and non-blocking; a device the user may not read
// is passed over as if it were absent.

// The folder holding the event devices, "/dev/input"; tests point it elsewhere.
extern std::string InputDeviceFolder;

// One kernel input event: its type (EV_KEY, EV_REL, EV_ABS, EV_SYN...), code and value.
struct TInputEvent {
  uint16_t type = 0;
  uint16_t code = 0;
  int32_t value = 0;
  bool operator==(const TInputEvent&) const = default;
};

// A capability bit array as the kernel fills it, one bit per code.
using TInputBits = std::vector<unsigned long>;
bool HasInputBit(const TInputBits& bits, int bit);
// A bit array large enough for codes up to maxCode with the given codes set.
TInputBits MakeInputBits(int maxCode, std::initializer_list<int> codes);

// The event devices of InputDeviceFolder ("event0", "event1"...), in name order.
std::vector<std::string> InputEventDevices();
// The device opened for non-blocking reading; -1 when it cannot be opened.
int OpenInputDevice(const std::string& path);
// The device's name as its driver gives it; empty when it has none.
std::string InputDeviceName(int fd);
// The codes of one event type (EV_KEY, EV_REL, EV_ABS) the device reports; all clear
// when it cannot be asked.
TInputBits InputDeviceBits(int fd, int eventType);

// Whole events out of a byte stream that may break anywhere, even inside an event: the
// bytes of a broken event wait for the rest.
class TInputEventStream {
public:
  std::vector<TInputEvent> Take(const uint8_t* bytes, size_t count);
  // Takes what the non-blocking fd holds now. Sets Ended when the fd reports its end or
  // an error other than "nothing yet" (a device unplugged).
  std::vector<TInputEvent> Drain(int fd);
  bool Ended() const { return ended_; }

private:
  std::vector<uint8_t> pending_;
  bool ended_ = false;
};
