#pragma once

#include <cstdint>

// What the 3D view's corner indicator shows: whether a drop simulation runs with the angle
// of its spinning ball (advanced by 15 degrees every 40 ms while it runs), and whether the
// soft-body simulation runs with its own angle (advanced by 15 degrees a step).
extern bool DynamicsRunning;
extern int32_t DynamicsSpinAngle;
extern bool SoftBodyRunning;
extern int32_t SimulationIndicatorAngle;
