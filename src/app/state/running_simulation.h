#pragma once

#include <cstdint>

// What the 3D view's corner indicator shows: whether a drop simulation runs, and the angle
// of its spinning ball (advanced by 15 degrees every 40 ms while it runs).
extern bool DynamicsRunning;
extern int32_t DynamicsSpinAngle;
