#pragma once
// What a soft body asks of the window that shows it: the pull force set with the two
// sliders of its property page, and a place for the read-outs of its steps (the step
// count, the set-up times of the implicit system). Installed by the main window at
// start; without one the force is zero and read-outs go nowhere.

#include <string>

#include "framework/program/installed_link.h"
#include "framework/vector_types.h"

class TSoftBodyHost {
public:
  virtual ~TSoftBodyHost() = default;
  // (-TrackBar2, 0, -TrackBar1).
  virtual vectord3 PullForce() const = 0;
  virtual void ShowReadout(const std::string& text) = 0;
};

extern TInstalledLink<TSoftBodyHost> SoftBodyHost;

// The installed host's force, or zero.
vectord3 SoftBodyPullForce();
void SoftBodyReadout(const std::string& text);
