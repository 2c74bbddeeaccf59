// The volume windows and dialogs opened from the main window.
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "ui/volume/volume_save_stack_form.h"
#include "volume/record/raw_volume.h"

void TMainForm::InstallVolumeWindows()
{
  OnAction("ActionVolSaveImageStack", [this] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    auto* volume = patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
    if (!volume) return;
    if (!VolumeSaveStackForm) VolumeSaveStackForm = new TVolumeSaveStackForm(this);
    VolumeSaveStackForm->theVolume = volume;
    VolumeSaveStackForm->exec();
    VolumeSaveStackForm->theVolume = nullptr;
  });
}
