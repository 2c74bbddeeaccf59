#include "app/shell/shell_globals.h"

TStartMode StartMode = smStandalone;
bool MainFormShown = false;
bool MainFormActivated = false;
bool OpenGLSetupPending = true;
bool CloseWithoutPrompts = false;
std::string HelpFileName;
bool RulerViewOn = false;
int32_t Current2DTool = 0;
vector3 RotationAxisStart{0.0f, 0.0f, 0.0f};
vector3 RotationAxisEnd{0.0f, 0.0f, 1000.0f};
int32_t ProgressivePassesLeft = 0;
int32_t ProgressivePassCount = 16;
int32_t ViewInMotion = 0;
bool SoftBodyRunning = false;
bool MultiaxisMovePending = false;

void ResetShellGlobals()
{
  StartMode = smStandalone;
  MainFormShown = false;
  MainFormActivated = false;
  OpenGLSetupPending = true;
  OpenGLReady = false;
  CloseWithoutPrompts = false;
  ForceCloseAll = false;
  HelpFileName.clear();
  RulerViewOn = false;
  Current2DTool = 0;
  RotationAxisStart = {0.0f, 0.0f, 0.0f};
  RotationAxisEnd = {0.0f, 0.0f, 1000.0f};
  ProgressivePassesLeft = 0;
  ProgressivePassCount = 16;
  ViewInMotion = 0;
  SoftBodyRunning = false;
  MultiaxisMovePending = false;
}
