/*
 * Answers the shell's document and script links by running the patient commands on the main
 * window's open patients and by passing script calls to its script window. Patient commands that
 * change which patient is current are followed by PostCurrentPatient, so the window learns of the
 * change. The object can be installed as two separate links, and its destructor withdraws it from
 * both.
 */
#include "app/shell/main_form_shell_links.h"

#include "app/commands/patient_close.h"
#include "app/commands/patient_commands.h"
#include "app/commands/patient_open.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "ui/script/script_form.h"

TMainFormShellLinks::~TMainFormShellLinks()
{
  // Each link is cleared just when it still points here, so a link installed later by another
  // object survives, and no pointer to a destroyed object remains.
  if (InstalledDocumentLink() == this) InstallDocumentLink(nullptr);
  if (InstalledScriptLink() == this) InstallScriptLink(nullptr);
}

bool TMainFormShellLinks::AskAndSave()
{
  return ::AskAndSave(form_.OpenPatients(), form_.PatientQuestions());
}

int TMainFormShellLinks::OpenPatientByData(const std::string& fileName, const std::string& name,
                                           const std::string& id, bool loadChildren, bool partial)
{
  const int opened =
      ::OpenPatientByData(form_.OpenPatients(), fileName, name, id, loadChildren, partial);
  // The view is fitted when at least one patient was opened, while the current patient is posted
  // even when the result is 0 or negative.
  if (opened > 0) form_.FitAfterLoading();
  form_.PostCurrentPatient();
  return opened;
}

int TMainFormShellLinks::NewPatientByCommandExt(const std::string& id, const std::string& name,
                                                const std::string& dob, bool female)
{
  const int slot = ::NewPatientByCommandExt(form_.OpenPatients(), id, name, dob, female);
  form_.PostCurrentPatient();
  return slot;
}

void TMainFormShellLinks::CloseAll(bool)
{
  // The argument is unnamed and has no effect: both values lead to this same call.
  ClosePatients(form_.CommandContext(), true);
}

void TMainFormShellLinks::ShowPatientProperties()
{
  form_.Properties().EditCurrentPatient();
}

bool TMainFormShellLinks::ScriptsDirty() { return form_.ScriptWindow().IsDirty(); }
bool TMainFormShellLinks::CloseScripts()
{
  // The user sees the scripts the questions are about.
  TScriptForm& scripts = form_.ScriptWindow();
  if (!scripts.isVisible()) scripts.show();
  return scripts.CloseQuery();
}
int TMainFormShellLinks::PageCount() { return form_.ScriptWindow().PageCount(); }
std::string TMainFormShellLinks::PageCaption(int page) { return form_.ScriptWindow().PageCaption(page); }
void TMainFormShellLinks::RunPage(int page) { form_.ScriptWindow().RunPage(page); }
