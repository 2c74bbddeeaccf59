/*
 * Defines the global mesh session and dynamics settings objects, default-initialised at start-up.
 */
#include "app/options/session_settings.h"

TMeshSessionSettings MeshSessionSettings;
TDynamicsSettings DynamicsSettings;
