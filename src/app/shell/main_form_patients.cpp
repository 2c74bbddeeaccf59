/*
 * Fetches the patient actions, creates the patient dialogs at first need, reports the current
 * patient and installs the shell links. The links are handed over as raw pointers to shellLinks_,
 * which must exist by then and outlive their use.
 */
#include <QAction>

#include "app/commands/patient_dialogs.h"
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
}

TPatientQuestions& TMainForm::PatientQuestions()
{
  if (!patientDialogs_) {
    patientDialogs_ = std::make_unique<TPatientDialogs>(this);
    // Set once at creation: saving a linked object asked for by the dialogs comes back to this
    // form, so the form has to outlive the callback.
    patientDialogs_->DirtyAsk().saveLinkedObject = [this](TRadChild& record) {
      SaveLinkedObject(&record);
    };
  }
  return *patientDialogs_;
}

void TMainForm::PostCurrentPatient()
{
  // The count covers the open patients, while the title is the current one's alone.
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

void TMainForm::InstallShellLinks()
{
  InstallDocumentLink(shellLinks_.get());
  InstallScriptLink(shellLinks_.get());
}
