/*
 * Connects the options, language and light adjustment commands to windows made at first use and
 * kept afterwards. The options host is installed before the commands, so it is in place by the
 * time one of them opens a window.
 */
#include <QAction>

#include "app/options/language_dlg.h"
#include "app/options/light_adjust_frm.h"
#include "app/options/options_dialog.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_options_host.h"
#include "framework/widgets/control_helpers.h"

void TMainForm::InstallOptionsCommands()
{
  optionsHost_ = std::make_unique<TMainFormOptionsHost>(*this);
  InstallOptionsHost(optionsHost_.get());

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
  // Called on every command, also when the window is already open, not just after its creation.
  QXOptions->FormActivate();
}

void TMainForm::ActionSetLanguageExecute()
{
  if (!SelectLangDlg) SelectLangDlg = CreateForm<TSelectLangDlg>(this);
  // A cancelled dialog leaves the setting alone. An accepted one changes just the stored value;
  // nothing is translated again here.
  if (SelectLangDlg->exec() == QDialog::Accepted)
    GeneralSettings.languageSetting = SelectLangDlg->SelectedLocaleExt();
}
