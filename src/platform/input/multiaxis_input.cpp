/*
 * Finds a six-axis controller among the input devices and turns its events into reports.
 * OpenMultiaxisDevice picks the device by its capability bits; ReadReports then drains the
 * descriptor through the stream into the decoder. Both keep what is unfinished, so an event or a
 * group may be split over several calls.
 */
#include "platform/input/multiaxis_input.h"

#include <linux/input.h>
#include <unistd.h>

namespace {

// The six axes have the codes 0 to 5, relative and absolute alike.
static_assert(REL_X == 0 && REL_RZ == 5 && ABS_X == 0 && ABS_RZ == 5);

bool HasAllAxes(const TInputBits& bits)
{
  for (int axis = REL_X; axis <= REL_RZ; ++axis)
    if (!HasInputBit(bits, axis)) return false;
  return true;
}

// Codes 0 to 2 are translation and 3 to 5 rotation, so code 4 is rotation[1]. Callers must keep
// the code at 5 or below.
int32_t& AxisValue(TMultiaxisReport& report, uint16_t axis)
{
  return axis < 3 ? report.translation[axis] : report.rotation[axis - 3];
}

// Buttons of a multi-axis controller come as BTN_0 onwards, one code per button.
constexpr int ButtonCount = 64;

}  // namespace

bool IsMultiaxisController(const TInputBits& relative, const TInputBits& absolute,
                           const TInputBits& keys)
{
  const bool gameController = HasInputBit(absolute, ABS_HAT0X) || HasInputBit(keys, BTN_JOYSTICK) ||
                              HasInputBit(keys, BTN_GAMEPAD);
  return (HasAllAxes(relative) || HasAllAxes(absolute)) && !gameController;
}

std::vector<TMultiaxisReport> TMultiaxisDecoder::Decode(const std::vector<TInputEvent>& events)
{
  std::vector<TMultiaxisReport> reports;
  for (const TInputEvent& e : events) {
    if (e.type == EV_SYN && e.code == SYN_DROPPED) {
      // Clearing changed_ discards the group begun before the loss; values already stored in
      // state_ remain.
      dropping_ = true;
      changed_ = false;
      continue;
    }
    if (e.type == EV_SYN && e.code == SYN_REPORT) {
      // The report is copied before relative axes return to zero. X moved by 5 in one group and y
      // by 2 in the next give (5,0,0) and (0,2,0). A group without axis or button events gives no
      // report.
      if (changed_ && !dropping_) reports.push_back(state_);
      for (uint16_t axis = REL_X; axis <= REL_RZ; ++axis)
        if (relative_[axis]) AxisValue(state_, axis) = 0;
      relative_ = {};
      changed_ = dropping_ = false;
      continue;
    }
    if (dropping_) continue;
    if ((e.type == EV_REL || e.type == EV_ABS) && e.code <= REL_RZ) {
      AxisValue(state_, e.code) = e.value;
      // Remembers which kind of event set the axis last, since only relative values are reset at
      // the group's end.
      relative_[e.code] = e.type == EV_REL;
      changed_ = true;
    } else if (e.type == EV_KEY && e.code >= BTN_MISC && e.code < BTN_MISC + ButtonCount) {
      // The one must be 64 bits wide, as the shift goes up to 63. The fourth button has offset 3
      // and mask 8.
      const uint64_t bit = uint64_t(1) << (e.code - BTN_MISC);
      state_.buttons = e.value != 0 ? state_.buttons | bit : state_.buttons & ~bit;
      changed_ = true;
    }
  }
  return reports;
}

TMultiaxisDevice::TMultiaxisDevice(int fd, std::string path, std::string name)
    : fd_(fd), path_(std::move(path)), name_(std::move(name))
{}

TMultiaxisDevice::~TMultiaxisDevice()
{
  if (fd_ >= 0) ::close(fd_);
}

std::vector<TMultiaxisReport> TMultiaxisDevice::ReadReports()
{
  return decoder_.Decode(stream_.Drain(fd_));
}

std::unique_ptr<TMultiaxisDevice> OpenMultiaxisDevice()
{
  for (const std::string& path : InputEventDevices()) {
    const int fd = OpenInputDevice(path);
    if (fd < 0) continue;
    // On a match the descriptor passes to the new device, whose destructor closes it; otherwise it
    // is closed here before the next path is tried.
    if (IsMultiaxisController(InputDeviceBits(fd, EV_REL), InputDeviceBits(fd, EV_ABS),
                              InputDeviceBits(fd, EV_KEY)))
      return std::make_unique<TMultiaxisDevice>(fd, path, InputDeviceName(fd));
    ::close(fd);
  }
  return nullptr;
}
