#include "app/commands/command_host.h"

#include "app/state/open_patients.h"
#include "document/patient/patient.h"

TRadChild* SelectedRecord(TCommandContext& window)
{
  const TQXPatient* patient = window.OpenPatients().CurrentPatient;
  return patient ? patient->SelectedChild : nullptr;
}
