#include "app/state/running_simulation.h"

bool DynamicsRunning = false;
int32_t DynamicsSpinAngle = 0;
