#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input_events.h"

// A tablet seen as a kernel input device: absolute x and y axes with their resolution in
// counts per millimetre. A button press gives one packet at the pen's position, in
// tenths of a millimetre from the axes' minimum, y counted the other way from the
// tablet's (the tablet's y grows downwards, tracings grow upwards).
struct TTabletAxis {
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t resolution = 0;  // counts per millimetre
};

class TTabletEvents {
public:
  // Reads events from fd (owned, non-blocking) with the axes given.
  TTabletEvents(int fd, TTabletAxis xAxis, TTabletAxis yAxis, std::string device, std::string name);
  ~TTabletEvents();
  TTabletEvents(const TTabletEvents&) = delete;
  TTabletEvents& operator=(const TTabletEvents&) = delete;

  // Takes the events that have arrived; true with the position of the first button press
  // among them (later presses wait for the next call).
  bool TakePacket(double& x, double& y);
  // A position in tenths of a millimetre.
  double TenthsX(int32_t value) const;
  double TenthsY(int32_t value) const;

  const std::string& Device() const { return device_; }
  const std::string& Name() const { return name_; }
  const TTabletAxis& XAxis() const { return x_; }
  const TTabletAxis& YAxis() const { return y_; }

private:
  int fd_;
  TTabletAxis x_, y_;
  std::string device_, name_;
  TInputEventStream stream_;
  int32_t absX_ = 0, absY_ = 0;
  struct TPress {
    int32_t x = 0, y = 0;
    bool complete = false;  // its report has ended, so x and y are the pen's
  };
  std::vector<TPress> presses_;
};

// The first input device of InputDeviceFolder with absolute x and y axes of a known
// resolution and a pen or touch button; null when there is none (or none readable).
std::unique_ptr<TTabletEvents> OpenTabletEvents();
// The lines describing that device: hardware, device, name and both axes.
std::vector<std::string> TabletEventsDescription();
