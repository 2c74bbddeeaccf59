/*
 * Opens the property dialog for the current patient or the selected record and refreshes the
 * window once a patient or dataset change is accepted. Both handlers capture window and dialogs by
 * reference, so these must outlive the registered commands.
 */
#include "app/panels/property_commands.h"

#include <exception>

#include "app/commands/command_host.h"
#include "app/panels/patient_prop_dlg.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"

namespace {

void EditSelectedRecord(TCommandContext& window, TPropertyWindows& dialogs)
{
  TRadChild* selected = SelectedRecord(window);
  auto* tracing = dynamic_cast<TRadiograph*>(selected);
  // Only a TRadiograph runs its own dialog; another record goes to ShowObjectProperties, after
  // which nothing is refreshed here.
  if (!tracing) {
    if (selected) dialogs.ShowObjectProperties(*selected);
    return;
  }
  try {
    if (!tracing->Properties()) return;
  } catch (const std::exception& error) {
    // A failure ends here as a console message, without the refresh below.
    window.PostToConsole(error.what(), 2);
    return;
  }
  window.UpdateIconArea();
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

}  // namespace

void EditCurrentPatient(TCommandContext& window, TPropertyWindows& dialogs)
{
  TQXPatient* patient = window.OpenPatients().CurrentPatient;
  if (!patient || !PatientProperties(dialogs.PatientPropDlg(), *patient)) return;
  window.UpdateIconArea();
  window.DrawDisplay();
}

void RegisterPropertyCommands(TCommandRegistry& commands, TCommandContext& window,
                              TPropertyWindows& dialogs)
{
  commands.Register(ActionId::ActionProperties,
                    [&window, &dialogs] { EditCurrentPatient(window, dialogs); });
  commands.Register(ActionId::ActionObjectProperties,
                    [&window, &dialogs] { EditSelectedRecord(window, dialogs); });
}
