/*
 * Passes the options windows' requests on to the main form, its 2D and 3D displays, the settings
 * and the open patients' records. Apart from its own set of dialogs it holds just a reference to
 * the form, so the state it reads and changes lives elsewhere.
 */
#include "app/shell/main_form_options_host.h"

#include <QAction>

#include "app/display2d/display_2d.h"
#include "app/display3d/view3d.h"
#include "app/settings/settings_file.h"
#include "app/shell/main_form.h"
#include "app/shell/program_entry.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"

TMainFormOptionsHost::~TMainFormOptionsHost()
{
  // Clears the global link only while it still points here, so a host installed since then stays
  // in place.
  if (InstalledOptionsHost() == this) InstallOptionsHost(nullptr);
}

int TMainFormOptionsHost::WriteSettings(bool silent)
{
  return WriteProgramSettings(silent);
}

void TMainFormOptionsHost::ReadSettings()
{
  // Read first, so that the switches and bitmaps updated next can follow the new values.
  SettingsLink().ReadIniSettings();
  form_.ShowSettingSwitches();
  form_.UpdateBitmapsForDevColors();
}

void TMainFormOptionsHost::ChildrenNotifyAmbientOcclusion()
{
  TOpenPatients& open = form_.OpenPatients();
  // Slots can be empty, hence the test. Records are only marked here; no redraw is requested.
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot)
    if (TQXPatient* patient = open.Slot(slot))
      for (int32_t i = 0; i < patient->ChildCount(); ++i)
        patient->Child(i)->SetRenderUpdate(nruAmbient);
}

void TMainFormOptionsHost::UpdateBitmapsForDevColors()
{
  form_.UpdateBitmapsForDevColors();
}

void TMainFormOptionsHost::RestartApplication()
{
  form_.RestartApplication();
}

void TMainFormOptionsHost::SetAutoLifeSize(bool flag)
{
  form_.SetAutoLifeSize(flag);
}

void TMainFormOptionsHost::ShowGridChecked(bool checked)
{
  // Changes the check mark without running the command: setChecked emits toggled, not triggered.
  form_.Action(ActionId::ActionToggleGrid)->setChecked(checked);
}

void TMainFormOptionsHost::UpdatePrinterData()
{
  form_.Display2D->UpdatePrinterData();
}

void TMainFormOptionsHost::ShowPrintOptions(int which)
{
  form_.ShowPrintOptions(which);
}

void TMainFormOptionsHost::Rebuild3DFont()
{
  form_.View3D().Rebuild3DFont();
}

TRadiograph* TMainFormOptionsHost::ActiveRadiograph()
{
  return form_.OpenPatients().CurrentRadiograph;
}

QTimer& TMainFormOptionsHost::PopupGuard()
{
  return *form_.TimerPopup;
}

bool TMainFormOptionsHost::SetDigitizeCursor(const std::string& fileName)
{
  // False both when no loader is set and when the loader reports failure.
  return DigitizeCursorLoader && DigitizeCursorLoader(fileName);
}

void TMainFormOptionsHost::UpdateScriptEditor() { form_.UpdateScriptEditor(); }
