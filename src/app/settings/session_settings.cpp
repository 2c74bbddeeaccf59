/*
 * Defines the two session-only settings objects, which start at their in-class defaults.
 */
#include "app/settings/session_settings.h"

TMeshSessionSettings MeshSessionSettings;
TDynamicsSettings DynamicsSettings;
