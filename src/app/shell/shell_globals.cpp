/*
 * Defines the shell's global variables with their start values, which ResetShellGlobals assigns
 * again together with the 3D view's, the soft-body and the forced-close state kept elsewhere.
 */
#include "app/shell/shell_globals.h"

TStartMode StartMode = smStandalone;
bool MainFormShown = false;
bool MainFormActivated = false;
bool CloseWithoutPrompts = false;
bool MainLoopRunning = false;
std::string HelpFileName;
int32_t Current2DTool = 0;

void ResetShellGlobals()
{
  StartMode = smStandalone;
  ResetView3DGlobals();
  MainFormShown = false;
  MainFormActivated = false;
  CloseWithoutPrompts = false;
  MainLoopRunning = false;
  ForceCloseAll = false;
  HelpFileName.clear();
  Current2DTool = 0;
  SoftBodyRunning = false;
  SimulationIndicatorAngle = 0;
}
