#include "app/shell/main_form_services.h"

#include <QTabWidget>

#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"

void TMainFormServices::PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx)
{
  form_.PostToConsole(text, priority, imIdx);
}

void TMainFormServices::DrawDisplay()
{
  form_.DrawDisplay();
}

void TMainFormServices::UpdateActionsAndMenus()
{
  form_.UpdateActionsAndMenus();
}

void TMainFormServices::ShowHelpTopic(int32_t helpContext)
{
  if (form_.OpenHelpPage) form_.OpenHelpPage(HelpPageFor(helpContext));
}

int32_t TMainFormTracingWindows::Current2DTool()
{
  return ::Current2DTool;
}

bool TMainFormIdleWork::Display3DVisible()
{
  return form_.OpenGLPanel3D->isVisible();
}

void TMainFormIdleWork::SetupOpenGL()
{
  if (setupOpenGL) setupOpenGL();
}

void TMainFormIdleWork::FullRepaint3D(int32_t)
{
  // Until the 3D scene is drawn here, a pass is an empty repaint of the page.
  if (ProgressivePassesLeft > 0) --ProgressivePassesLeft;
  form_.OpenGLPanel3D->update();
}

bool TMainFormIdleWork::StepSoftBodies()
{
  return false;
}

void TMainFormIdleWork::MultiaxisObjectEnd()
{
  MultiaxisMovePending = false;
}

void TMainFormIdleWork::DrawDisplay()
{
  form_.DrawDisplay();
}
