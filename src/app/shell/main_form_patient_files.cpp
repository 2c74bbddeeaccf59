/*
 * Creates the file dialogs and the movement window at first use and keeps them. A file question
 * object that is already set takes precedence over the dialogs.
 */
#include "app/commands/file_dialogs.h"
#include "app/commands/movement_form.h"
#include "app/commands/tool_window_place.h"
#include "app/settings/window_positions.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"

TFileQuestions& TMainForm::FileQuestions()
{
  if (fileQuestions_) return *fileQuestions_;
  if (!fileDialogs_) fileDialogs_ = std::make_unique<TFileDialogs>(this);
  return *fileDialogs_;
}

TMovementForm& TMainForm::MovementWindow()
{
  if (movementForm_) return *movementForm_;
  movementForm_ = CreateForm<TMovementForm>(*openPatients_, FileQuestions(), this);
  // Registered once, together with the window, so later calls do not add a second refresh step.
  openPatients_->AddOpenWindowRefresh(TOpenWindowStep::movements, [this] {
    if (TQXPatient* patient = openPatients_->CurrentPatient)
      movementForm_->GetMovements(patient->SelectedChild);
  });
  KeepToolWindowPlace(*movementForm_, ToolWindowPositions.movement);
  return *movementForm_;
}

void TMainForm::RefreshMovementWindow()
{
  if (!movementForm_ || !movementForm_->isVisible()) return;
  TQXPatient* patient = openPatients_->CurrentPatient;
  // Unlike the registered step, this passes null when no patient is open, and it skips a hidden
  // window.
  movementForm_->GetMovements(patient ? patient->SelectedChild : nullptr);
}
