#pragma once

#include <cstdint>
#include <string>

#include "app/display3d/view3d_globals.h"
#include "app/state/running_simulation.h"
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
extern bool CloseWithoutPrompts;  // "/exit" of the program's own command line: no save prompts
// The program's event loop runs: the main window's closing ends it.
extern bool MainLoopRunning;
// Set only while "/forcecloseall" closes every patient; the patient commands own it.
extern bool ForceCloseAll;

// The folder of the local help pages (the language's own when it exists).
extern std::string HelpFileName;
extern int32_t Current2DTool;  // Tag of the current display tool (6 ruler, 8 digitizer)

// The 3D view's own globals (OpenGL set-up, ruler, refinement passes) are in
// app/display3d/view3d_globals.h and whether a simulation runs in
// app/state/running_simulation.h, both included above.

// Back to the values at program start.
void ResetShellGlobals();
