/*
 * Defines the shared indicator state, starting with both simulations stopped and both angles zero.
 */
#include "app/state/running_simulation.h"

bool DynamicsRunning = false;
int32_t DynamicsSpinAngle = 0;
bool SoftBodyRunning = false;
int32_t SimulationIndicatorAngle = 0;
