/*
 * Carries out the requests of automation clients by forwarding them to the main form, the
 * program-wide settings and the shell links. TMainForm::StartAutomation creates the object on its
 * first call and then starts the service with the model built here. Commands go through the form's
 * actions, so a client meets the same enabled and checked states as the menus.
 */
#include "app/shell/main_form_automation.h"

#include <QAction>
#include <QTabWidget>

#include "app/automation/automation_model.h"
#include "app/automation/automation_service.h"
#include "app/commands/patient_open.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/shell/shell_steps.h"
#include "framework/program/program_folders.h"
#include "ui/script/script_form.h"

TMainFormAutomation::TMainFormAutomation(TMainForm& form)
    : form_(form), model_(std::make_unique<TAutomationModel>(*this))
{}

// Defaulted here because unique_ptr needs the complete TAutomationModel type to destroy it.
TMainFormAutomation::~TMainFormAutomation() = default;

void TMainFormAutomation::Start()
{
  std::string error;
  // A failed start is not fatal: the reason goes to the console and the program runs on without
  // automation.
  if (!service_.Start(*model_, error))
    form_.PostToConsole("Automation is not available: " + error, 3);
}

TOpenPatients& TMainFormAutomation::OpenPatients()
{
  return form_.OpenPatients();
}

std::string TMainFormAutomation::GetDefaultDataFileName()
{
  return RadiographSettings.defaultFile;
}

void TMainFormAutomation::SetDefaultDataFileName(const std::string& value)
{
  RadiographSettings.defaultFile = value;
}

std::string TMainFormAutomation::GetDefaultDataFilePath()
{
  return DataFilePath;
}

void TMainFormAutomation::SetDefaultDataFilePath(const std::string& value)
{
  DataFilePath = value;
}

std::string TMainFormAutomation::GetDefaultImagePath()
{
  return ImagePath;
}

void TMainFormAutomation::SetDefaultImagePath(const std::string& value)
{
  ImagePath = value;
}

void TMainFormAutomation::UpdateActionsAndMenus()
{
  form_.UpdateActionsAndMenus();
}

bool TMainFormAutomation::CommandEnabled(ActionId action)
{
  return form_.Action(action)->isEnabled();
}

bool TMainFormAutomation::CommandChecked(ActionId action)
{
  return form_.Action(action)->isChecked();
}

bool TMainFormAutomation::RunCommand(ActionId action)
{
  QAction* found = form_.Action(action);
  // A disabled action is refused before anything runs, exit included. For other actions true means
  // only that the action was triggered, not that its command succeeded.
  if (!found->isEnabled()) return false;
  // The client's "exit" ends the program, where closing the window of an automation
  // start only hides it.
  if (found == form_.ActionExit) return form_.EndProgram();
  found->trigger();
  return true;
}

void TMainFormAutomation::SetMainWindowVisible(bool visible)
{
  // The first show comes first, so that its work runs whatever the client asks for.
  if (!MainFormShown) form_.show();
  // If the very first request is false, the form is shown above and hidden again here.
  form_.setVisible(visible);
}

int32_t TMainFormAutomation::GetDisplayMode()
{
  return form_.DisplayPageCtrl->currentWidget() == form_.TabSheet3D ? 3 : 2;
}

void TMainFormAutomation::SetDisplayMode(int32_t mode)
{
  // Only 3 selects the 3D page; other values, such as 0 or 7, give the 2D page, and GetDisplayMode
  // then reports 2. The page is switched before drawing so that the drawing meets the new page.
  form_.DisplayPageCtrl->setCurrentWidget(mode == 3 ? form_.TabSheet3D : form_.TabSheet2D);
  form_.DrawDisplay();
}

void TMainFormAutomation::SaveOrCopyPicture()
{
  form_.SaveOrCopyPicture();
}

void TMainFormAutomation::PrintTracing()
{
  form_.PrintTracing();
}

void TMainFormAutomation::PrintTextAnalysis()
{
  form_.PrintTextAnalysis();
}

void TMainFormAutomation::PrintExtendedAnalysis()
{
  form_.PrintExtendedAnalysis();
}

void TMainFormAutomation::RunActiveScript()
{
  // Queued, so the client's call returns before the script starts; RunCode runs later from the
  // event loop. The script window is the context object, so the pending call is dropped if that
  // window is destroyed first.
  QMetaObject::invokeMethod(
      &form_.ScriptWindow(), [script = &form_.ScriptWindow()] { script->RunCode(); },
      Qt::QueuedConnection);
}

void TMainFormAutomation::DrawDisplay()
{
  form_.DrawDisplay();
}

bool TMainFormAutomation::WriteIniSettingsSilently()
{
  return SettingsLink().WriteIniSettings(true);
}

int32_t TMainFormAutomation::NewPatientByCommand(const std::string& id, const std::string& name)
{
  // The leading :: picks the free function; without it the name would find this method itself.
  const int32_t slot = ::NewPatientByCommand(form_.OpenPatients(), id, name);
  form_.PostCurrentPatient();
  return slot;
}

int32_t TMainFormAutomation::OpenPatientByData(const std::string& fileName, const std::string& name,
                                               const std::string& id, bool loadChildren,
                                               bool partial)
{
  return DocumentLink().OpenPatientByData(fileName, name, id, loadChildren, partial);
}

void TMainForm::StartAutomation()
{
  if (!automation_) automation_ = std::make_unique<TMainFormAutomation>(*this);
  automation_->Start();
}

bool TMainForm::EndProgram()
{
  // MainCloseQuery is asked while StartMode reads smStandalone, whatever the real start mode. The
  // real value is put back before the decision is checked, so a refused exit leaves the mode
  // unchanged.
  const TStartMode startMode = StartMode;
  StartMode = smStandalone;
  const TCloseDecision decision = MainCloseQuery();
  StartMode = startMode;
  if (decision != cdEnd) return false;
  FinishClosing();
  // Set before close(), so that the handling of the close already sees that the program is ending.
  ending_ = true;
  close();
  return true;
}

void TMainFormAutomation::UpdateIconArea()
{
  form_.UpdateIconArea();
}
