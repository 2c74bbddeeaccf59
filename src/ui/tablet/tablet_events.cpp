/*
 * Finds a pen tablet or touch pad among the kernel's input devices and turns its presses into
 * positions in tenths of a millimetre. OpenTabletEvents takes the first device that TryDevice
 * accepts; TakePacket then drains its events, follows the axes and hands out one queued press per
 * call.
 */
#include "ui/tablet/tablet_events.h"

#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/input/input_events.h"

namespace {

bool ReadAxis(int fd, int code, TTabletAxis& axis)
{
  input_absinfo info{};
  if (ioctl(fd, EVIOCGABS(code), &info) != 0) return false;
  axis = {info.minimum, info.maximum, info.resolution};
  // The resolution is in units per millimetre. Zero means the device does not state it, and
  // TenthsX and TenthsY divide by it, so such an axis is refused.
  return info.resolution > 0;
}

// A pen tablet or touch pad: absolute x and y with a resolution and a pen or touch key.
std::unique_ptr<TTabletEvents> TryDevice(const std::string& path)
{
  const int fd = OpenInputDevice(path);
  if (fd < 0) return nullptr;
  const TInputBits abs = InputDeviceBits(fd, EV_ABS);
  const TInputBits keys = InputDeviceBits(fd, EV_KEY);
  TTabletAxis xAxis, yAxis;
  const bool tablet = HasInputBit(abs, ABS_X) && HasInputBit(abs, ABS_Y) &&
                      (HasInputBit(keys, BTN_TOOL_PEN) || HasInputBit(keys, BTN_STYLUS) ||
                       HasInputBit(keys, BTN_TOUCH)) &&
                      ReadAxis(fd, ABS_X, xAxis) && ReadAxis(fd, ABS_Y, yAxis);
  if (!tablet) {
    ::close(fd);
    return nullptr;
  }
  // The new object takes over the descriptor and closes it in its destructor.
  return std::make_unique<TTabletEvents>(fd, xAxis, yAxis, path, InputDeviceName(fd));
}

// BTN_TOOL_PEN is not among these, so a pen that merely comes near does not count as a press.
bool IsButton(uint16_t code)
{
  return code == BTN_TOUCH || code == BTN_STYLUS || code == BTN_STYLUS2 ||
         (code >= BTN_MOUSE && code < BTN_JOYSTICK);
}

}  // namespace

TTabletEvents::TTabletEvents(int fd, TTabletAxis xAxis, TTabletAxis yAxis, std::string device,
                             std::string name)
    : fd_(fd), x_(xAxis), y_(yAxis), device_(std::move(device)), name_(std::move(name))
{}

TTabletEvents::~TTabletEvents()
{
  if (fd_ >= 0) ::close(fd_);
}

double TTabletEvents::TenthsX(int32_t value) const
{
  // With minimum 100 and resolution 40, the value 500 gives 400 * 10 / 40 = 100 tenths, or 10 mm.
  return double(value - x_.minimum) * 10.0 / x_.resolution;
}

double TTabletEvents::TenthsY(int32_t value) const
{
  // Negated because device y grows downwards: the minimum gives 0 and larger values go negative.
  return -double(value - y_.minimum) * 10.0 / y_.resolution;
}

// The kernel sends an axis only when it changes, so absX_ and absY_ persist between calls.
// Releases (value 0) and repeats (value 2) queue nothing.
bool TTabletEvents::TakePacket(double& x, double& y)
{
  for (const TInputEvent& e : stream_.Drain(fd_)) {
    if (e.type == EV_ABS && e.code == ABS_X) absX_ = e.value;
    if (e.type == EV_ABS && e.code == ABS_Y) absY_ = e.value;
    // The position of a press is complete at its report's end.
    if (e.type == EV_KEY && IsButton(e.code) && e.value == 1) presses_.push_back({});
    if (e.type == EV_SYN && e.code == SYN_REPORT)
      for (TPress& press : presses_)
        if (!press.complete) press = {absX_, absY_, true};
  }
  // Without a complete press x and y stay untouched. Further presses wait in the queue, oldest
  // first.
  if (presses_.empty() || !presses_.front().complete) return false;
  const auto ready = presses_.begin();
  x = TenthsX(ready->x);
  y = TenthsY(ready->y);
  presses_.erase(ready);
  return true;
}

std::unique_ptr<TTabletEvents> OpenTabletEvents()
{
  for (const std::string& path : InputEventDevices())
    if (auto device = TryDevice(path)) return device;
  return nullptr;
}

std::vector<std::string> TabletEventsDescription()
{
  // Opened just for this description and closed again on return.
  const std::unique_ptr<TTabletEvents> device = OpenTabletEvents();
  if (!device) return {"No tablet input device detected"};
  std::vector<std::string> lines{"Hardware: Linux input events",
                                 "Default Device: " + device->Device(),
                                 "Device: " + device->Name()};
  for (auto [label, axis] : {std::pair{"X-Axis:", device->XAxis()}, {"Y-Axis:", device->YAxis()}}) {
    lines.push_back(std::string(label) + "\tminimum: " + std::to_string(axis.minimum));
    lines.push_back("\tmaximum: " + std::to_string(axis.maximum));
    lines.push_back("\tunits: Millimeters");
    lines.push_back("\tresolution: " + std::to_string(axis.resolution));
  }
  return lines;
}
