#include <QAction>

#include "app/options/language_dlg.h"
#include "app/options/light_adjust_frm.h"
#include "app/options/options_dialog.h"
#include "app/options/options_host.h"
#include "app/settings/settings_file.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/program_entry.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/control_helpers.h"

void TMainForm::InstallOptionsCommands()
{
  TOptionsHost& host = OptionsHost();
  host.WriteSettings = [](bool silent) { return WriteProgramSettings(silent); };
  host.ReadSettings = [] {
    if (SettingsLink().ReadIniSettings) SettingsLink().ReadIniSettings();
  };
  host.RestartApplication = [this] { RestartApplication(); };
  host.SetAutoLifeSize = [this](bool flag) { SetAutoLifeSize(flag); };
  host.ShowGridChecked = [this](bool checked) {
    Action(ActionId::ActionToggleGrid)->setChecked(checked);
  };
  host.ActiveRadiograph = [this] { return openPatients_->CurrentRadiograph; };
  host.SetDigitizeCursor = [](const std::string& fileName) {
    return DigitizeCursorLoader && DigitizeCursorLoader(fileName);
  };

  OnAction(ActionId::ActionOptionsDlg, [this] { ActionOptionsDlgExecute(); });
  OnAction(ActionId::ActionSetLanguage, [this] { ActionSetLanguageExecute(); });
  OnAction(ActionId::ActionLightAdjust, [this] {
    if (!LightAdjustFrm) {
      LightAdjustFrm = CreateForm<TLightAdjustFrm>(this);
      LightAdjustFrm->CenterInOwner();
    }
    LightAdjustFrm->show();
    LightAdjustFrm->raise();
  });
}

void TMainForm::ActionOptionsDlgExecute()
{
  const TWaitCursor wait;
  if (!QXOptions) {
    QXOptions = CreateForm<TQXOptions>(this);
    QXOptions->CenterInOwner();
  }
  QXOptions->show();
  QXOptions->raise();
  QXOptions->activateWindow();
  QXOptions->FormActivate();
}

void TMainForm::ActionSetLanguageExecute()
{
  if (!SelectLangDlg) SelectLangDlg = CreateForm<TSelectLangDlg>(this);
  if (SelectLangDlg->exec() == QDialog::Accepted)
    GeneralSettings.languageSetting = SelectLangDlg->SelectedLocaleExt();
}
