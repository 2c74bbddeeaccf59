#pragma once

#include <cstdint>

// Settings the options dialog edits that live for the session only (the settings file
// does not keep them). Their users (mesh merging, marching cubes, the soft-body
// simulation) read them here.

struct TMeshSessionSettings {
  bool marchingCubesSplitsHigh = false;  // "Marching Cubes table:" second item
  float mergeErrorRange = 0.5f;  // mm
  float mergeRamp = 1.0f;  // mm
};
extern TMeshSessionSettings MeshSessionSettings;

// The soft-body simulation.
struct TDynamicsSettings {
  int32_t centreOfGravityMethod = 0;  // 0 bounding box, 1 area, 2 volumetric
  bool showContacts = true;
  bool showNormals = false;
  bool showCentreOfGravity = true;
  int32_t collisionResolution = 150;
  double penetrationDepth = 5;  // microns
  int32_t velocityDamping = 80;  // percent
};
extern TDynamicsSettings DynamicsSettings;
