#pragma once

#include <cstdint>
#include <string>

#include "framework/vector_types.h"
#include "render/render_foundation.h"

// Program-wide variables of the main window's shell. Tests set and reset them. The
// settings variables it uses (pages drawn in the 2D display, the language, the update
// period) are the settings file's own (app/settings/settings_values.h).

// How the program was started: by a user (or another program through the command
// line), or by an automation client. Fixed before the main window is created.
enum TStartMode : uint8_t { smStandalone, smAutomation };
extern TStartMode StartMode;

extern bool MainFormShown;  // the first show of the main window has finished
extern bool MainFormActivated;  // the first activation has happened
extern bool OpenGLSetupPending;  // the OpenGL set-up has not run yet
extern bool CloseWithoutPrompts;  // "/exit" of the program's own command line: no save prompts
// Set only while "/forcecloseall" closes every patient; the patient commands own it.
extern bool ForceCloseAll;

// The folder of the local help pages (the language's own when it exists).
extern std::string HelpFileName;
extern bool RulerViewOn;  // the ruler is shown
extern int32_t Current2DTool;  // Tag of the current display tool (6 ruler, 8 digitizer)
// The axis of the 3D rotation tool.
extern vector3 RotationAxisStart;
extern vector3 RotationAxisEnd;

// Background work of the 3D view carried by the idle handler.
extern int32_t ProgressivePassesLeft;  // refinement passes still to render
extern int32_t ProgressivePassCount;  // passes of a full refinement (16)
extern int32_t ViewInMotion;  // 2 while the user moves the 3D view, else 0
extern bool SoftBodyRunning;  // the soft-body simulation runs
extern bool MultiaxisMovePending;  // a 3D-mouse object move is in progress

// Back to the values at program start.
void ResetShellGlobals();
