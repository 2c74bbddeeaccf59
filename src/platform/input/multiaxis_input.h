#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input_events.h"

// A multi-axis controller (3D mouse) seen as a kernel input device: six axes, three of
// translation and three of rotation, relative or absolute, and its buttons.

// One report of the controller: the displacement along and about x, y and z as the
// device gives them, and the buttons held (bit i: button i).
struct TMultiaxisReport {
  std::array<int32_t, 3> translation{};
  std::array<int32_t, 3> rotation{};
  uint64_t buttons = 0;
  bool operator==(const TMultiaxisReport&) const = default;
};

// A device with all six relative axes or all six absolute axes is a multi-axis
// controller, unless its hat switch or joystick or gamepad buttons make it a game
// controller (gamepads report the same six absolute axes).
bool IsMultiaxisController(const TInputBits& relative, const TInputBits& absolute,
                           const TInputBits& keys);

// Turns events into reports: every group of axis and button events that a report end
// (SYN_REPORT) closes gives one report. A relative axis not in a group did not move (the
// kernel sends no zero moves); an absolute axis keeps its last value. After the kernel
// dropped events (SYN_DROPPED) the rest of that group is skipped.
class TMultiaxisDecoder {
public:
  std::vector<TMultiaxisReport> Decode(const std::vector<TInputEvent>& events);

private:
  TMultiaxisReport state_;
  std::array<bool, 6> relative_{};  // the axis's value this group came as a relative move
  bool changed_ = false;
  bool dropping_ = false;
};

// An opened multi-axis controller, read as its events arrive.
class TMultiaxisDevice {
public:
  // Reads from fd (owned, non-blocking).
  TMultiaxisDevice(int fd, std::string path, std::string name);
  ~TMultiaxisDevice();
  TMultiaxisDevice(const TMultiaxisDevice&) = delete;
  TMultiaxisDevice& operator=(const TMultiaxisDevice&) = delete;

  int Handle() const { return fd_; }
  const std::string& Path() const { return path_; }
  const std::string& Name() const { return name_; }
  // The reports completed by the events that have arrived.
  std::vector<TMultiaxisReport> ReadReports();
  // The device went away (unplugged) or its stream ended.
  bool Ended() const { return stream_.Ended(); }

private:
  int fd_;
  std::string path_, name_;
  TInputEventStream stream_;
  TMultiaxisDecoder decoder_;
};

// The first readable multi-axis controller of InputDeviceFolder; null when there is none.
std::unique_ptr<TMultiaxisDevice> OpenMultiaxisDevice();
