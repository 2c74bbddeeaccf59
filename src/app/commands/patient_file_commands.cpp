/*
 * Registers the Open Image command, which hands LoadDigBitmap a callback for getting a new
 * patient, then posts the current patient and redraws the display however the loading ended.
 */
#include "app/commands/patient_file_commands.h"

#include "app/commands/command_host.h"
#include "app/commands/image_open.h"
#include "app/commands/update_dicom_dlg.h"

void RegisterPatientFileCommands(TCommandRegistry& commands, TCommandContext& window)
{
  commands.Register(ActionId::ActionImageOpen, [&window] {
    LoadDigBitmap(window.OpenPatients(), window.FileQuestions(),
                  [&window] { return window.NewPatientForObject(); },
                  DicomUpdateDialog(window.DialogParent()));
    window.PostCurrentPatient();
    window.DrawDisplay();
  });
}
