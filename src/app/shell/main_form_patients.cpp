#include <QAction>
#include <QMenu>

#include "app/commands/patient_browser.h"
#include "app/commands/patient_close.h"
#include "app/commands/patient_dialogs.h"
#include "app/commands/patient_open.h"
#include "app/commands/patient_save.h"
#include "app/commands/save_prompt.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_shell_links.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"

void TMainForm::CreatePatientActions()
{
  ActionNewPatient = Action(ActionId::ActionNewPatient);
  ActionOpenPatient = Action(ActionId::ActionOpenPatient);
  ActionSave = Action(ActionId::ActionSave);
  ActionClose = Action(ActionId::ActionClose);
  ActionCloseAll = Action(ActionId::ActionCloseAll);
  OnAction(ActionId::ActionNewPatient, [this] { ActionNewPatientExecute(); });
  OnAction(ActionId::ActionOpenPatient, [this] { ActionOpenPatientExecute(); });
  OnAction(ActionId::ActionSave, [this] { ActionSaveExecute(false); });
  OnAction(ActionId::ActionSaveInto, [this] { ActionSaveExecute(true); });
  OnAction(ActionId::ActionClose, [this] { ActionCloseExecute(false); });
  OnAction(ActionId::ActionCloseAll, [this] { ActionCloseExecute(true); });
}

TPatientQuestions& TMainForm::PatientQuestions()
{
  if (!patientDialogs_) {
    patientDialogs_ = std::make_unique<TPatientDialogs>(this);
    patientDialogs_->DirtyAsk().saveLinkedObject = [this](TRadChild& record) {
      SaveLinkedObject(&record);
    };
  }
  return *patientDialogs_;
}

void TMainForm::PostCurrentPatient()
{
  const TQXPatient* current = openPatients_->CurrentPatient;
  const int32_t count = openPatients_->NumberOfPatients();
  if (!current)
    PostToConsole("No patient is open.", 0);
  else
    PostToConsole("Current patient: " + current->Title() + " (" + std::to_string(count) + " open)",
                  0);
  UpdateIconArea();
  UpdateActionsAndMenus();
}

void TMainForm::ActionNewPatientExecute()
{
  CreateNewPatient(true);
}

void TMainForm::CreateNewPatient(bool withDataset)
{
  TNewPatientFields fields;
  if (!AskNewPatient || !AskNewPatient(fields, withDataset)) return;
  if (!::CreateNewPatient(*openPatients_, fields))
    PostToConsole("No free patient slot: close a patient first.", 1);
  PostCurrentPatient();
}

void TMainForm::ActionOpenPatientExecute()
{
  PatientQuestions();
  if (::ActionOpenExecute(*openPatients_, *patientDialogs_, this) > 0) FitAfterLoading();
  PostCurrentPatient();
}

void TMainForm::ActionSaveExecute(bool saveInto)
{
  ::ActionSaveExecute(*openPatients_, PatientQuestions(), saveInto);
  PostCurrentPatient();
}

void TMainForm::ActionCloseExecute(bool closeAll)
{
  ::ActionCloseExecute(*openPatients_, PatientQuestions(), closeAll);
  PostCurrentPatient();
}

void TMainForm::InstallShellLinks()
{
  InstallDocumentLink(shellLinks_.get());
  InstallScriptLink(shellLinks_.get());
}
