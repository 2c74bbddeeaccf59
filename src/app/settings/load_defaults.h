#pragma once

#include <array>
#include <cstdint>

#include "document/patient/movie_frames.h"
#include "framework/graphics/colour_conversions.h"

// Values set once when the program loads, before any window exists, that the settings
// file does not store. The start-up sequence calls SetLoadDefaults first, then
// ResetSettingsValues and the lower folders' own resets, then reads the settings file.

// The main window's movie channels: six channels over MovieLength (100) frames.
extern TMovieAttributeArray DefaultMovieChannels;

// Colours handed out to new meshes in turn; the index wraps to 0 after the last.
extern const std::array<TColor, 6> NewMeshColors;
extern int32_t NewMeshColorIndex;
// The colour at the current index, then the index advanced.
tagRGBTRIPLE TakeNewMeshColor();

// Colours of volume labels, new objects and shape-statistics datasets, in order.
extern const std::array<TColor, 20> LabelColors;

// Mesh dynamics options.
struct TDynamicsOptions {
  double timeStep = 1.0 / 120.0;
  int32_t mode = 2;
  int32_t collisionResolution = 150;
  double penetration = 5.0;
  int32_t velocityDamping = 80;
  std::array<bool, 3> switches{true, true, false};
  int32_t optionsChoice = 0;
  bool modeMenuSwitch = true;
  bool shownIn3D = false;
  std::array<bool, 6> constraints{};
  bool running = false;
};
extern TDynamicsOptions DynamicsOptions;

// Mesh booleans and intersection: two switches and the tolerance value.
struct TMeshBooleanOptions {
  bool switch1 = false;
  bool switch2 = false;
  double value = 30.0;
};
extern TMeshBooleanOptions MeshBooleanOptions;

// Merging meshes into one.
struct TMeshMergeOptions {
  double value1 = 0.5;
  double value2 = 1.0;
  bool throughVoxels = false;
};
extern TMeshMergeOptions MeshMergeOptions;

// Display switches of tracings besides the curve marker icons (held by the elements).
struct TTracingDisplaySwitches {
  bool digitizedDots = true;
  int32_t symmetryDisplayMode = 3;
  bool digitizerLock = true;
};
extern TTracingDisplaySwitches TracingDisplaySwitches;

// Sets every value above, the movie length and the curve marker icons, and copies the
// built-in lights into the live ones. Floating-point exceptions stay masked (the
// platform's default, never unmasked by the program).
void SetLoadDefaults();
