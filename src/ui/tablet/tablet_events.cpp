#include "ui/tablet/tablet_events.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

bool HasBit(const unsigned long* bits, int bit)
{
  constexpr int perWord = int(sizeof(unsigned long) * CHAR_BIT);
  return (bits[bit / perWord] >> (bit % perWord)) & 1UL;
}

bool ReadAxis(int fd, int code, TTabletAxis& axis)
{
  input_absinfo info{};
  if (ioctl(fd, EVIOCGABS(code), &info) != 0) return false;
  axis = {info.minimum, info.maximum, info.resolution};
  return info.resolution > 0;
}

// A pen tablet or touch pad: absolute x and y with a resolution and a pen or touch key.
std::unique_ptr<TTabletEvents> TryDevice(const std::string& path)
{
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  constexpr int perWord = int(sizeof(unsigned long) * CHAR_BIT);
  unsigned long abs[(ABS_MAX + perWord) / perWord] = {};
  unsigned long keys[(KEY_MAX + perWord) / perWord] = {};
  TTabletAxis xAxis, yAxis;
  char name[256] = {};
  const bool tablet =
      ioctl(fd, EVIOCGBIT(EV_ABS, sizeof abs), abs) >= 0 && HasBit(abs, ABS_X) &&
      HasBit(abs, ABS_Y) && ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) >= 0 &&
      (HasBit(keys, BTN_TOOL_PEN) || HasBit(keys, BTN_STYLUS) || HasBit(keys, BTN_TOUCH)) &&
      ReadAxis(fd, ABS_X, xAxis) && ReadAxis(fd, ABS_Y, yAxis);
  if (!tablet) {
    ::close(fd);
    return nullptr;
  }
  ioctl(fd, EVIOCGNAME(sizeof name - 1), name);
  return std::make_unique<TTabletEvents>(fd, xAxis, yAxis, path, name);
}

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
  return double(value - x_.minimum) * 10.0 / x_.resolution;
}

double TTabletEvents::TenthsY(int32_t value) const
{
  return -double(value - y_.minimum) * 10.0 / y_.resolution;
}

bool TTabletEvents::TakePacket(double& x, double& y)
{
  input_event events[64];
  for (;;) {
    const ssize_t got = ::read(fd_, events, sizeof events);
    if (got <= 0) break;
    for (size_t i = 0; i < size_t(got) / sizeof(input_event); ++i) {
      const input_event& e = events[i];
      if (e.type == EV_ABS && e.code == ABS_X) absX_ = e.value;
      if (e.type == EV_ABS && e.code == ABS_Y) absY_ = e.value;
      // The position of a press is complete at its report's end.
      if (e.type == EV_KEY && IsButton(e.code) && e.value == 1) presses_.push_back({});
      if (e.type == EV_SYN && e.code == SYN_REPORT)
        for (TPress& press : presses_)
          if (!press.complete) press = {absX_, absY_, true};
    }
  }
  if (presses_.empty() || !presses_.front().complete) return false;
  const auto ready = presses_.begin();
  x = TenthsX(ready->x);
  y = TenthsY(ready->y);
  presses_.erase(ready);
  return true;
}

std::unique_ptr<TTabletEvents> OpenTabletEvents()
{
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/input", ec))
    if (entry.path().filename().string().rfind("event", 0) == 0)
      paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths)
    if (auto device = TryDevice(path)) return device;
  return nullptr;
}

std::vector<std::string> TabletEventsDescription()
{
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
