/*
 * Opens the options, language and light windows for the registered commands. A window is created
 * on demand and held by a QPointer, which turns null if the window is destroyed, so the next
 * request makes a new one. Every path to the options dialog passes through MakeOptions() and ends
 * in FormActivate(), once the dialog is visible.
 */
#include "app/options/options_commands.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/commands/command_host.h"
#include "app/options/language_dlg.h"
#include "app/options/light_adjust_frm.h"
#include "app/options/options_dialog.h"
#include "app/settings/settings_values.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"

void TOptionsWindows::ShowOptionsAtNode(int node)
{
  // The page tree must exist before a node can be selected.
  MakeOptions();
  QTreeWidgetItemIterator item(options_->TreeView1);
  // Node 2 takes two steps and lands on the third item. An index past the end selects nothing new.
  for (int i = 0; *item && i < node; ++i) ++item;
  if (*item) options_->TreeView1->setCurrentItem(*item);
  ShowOptions();
}

void TOptionsWindows::MakeOptions()
{
  if (options_) return;
  options_ = CreateForm<TQXOptions>(&owner_);
  options_->CenterInOwner();
}

void TOptionsWindows::ShowOptions()
{
  const TWaitCursor wait;
  MakeOptions();
  options_->show();
  options_->raise();
  options_->activateWindow();
  options_->FormActivate();
}

void TOptionsWindows::ChooseLanguage()
{
  if (!language_) language_ = CreateForm<TSelectLangDlg>(&owner_);
  language_->CenterInOwner();
  if (language_->exec() == QDialog::Accepted)
    GeneralSettings.languageSetting = language_->SelectedLocaleExt();
}

void TOptionsWindows::ShowLightAdjust()
{
  if (!lightAdjust_) {
    // Centred only when made, so reopening keeps the place the user moved it to.
    lightAdjust_ = CreateForm<TLightAdjustFrm>(&owner_);
    lightAdjust_->CenterInOwner();
  }
  lightAdjust_->show();
  lightAdjust_->raise();
}

void TOptionsWindows::ShowLightIntensity(int32_t intensity)
{
  if (!lightAdjust_) return;
  // Blocking the signals keeps the slider's handlers from treating this as a user's move.
  const QSignalBlocker quiet(lightAdjust_->DiffuseTB);
  lightAdjust_->DiffuseTB->setValue(intensity);
}

void RegisterOptionsCommands(TCommandRegistry& commands, TOptionsWindows& windows)
{
  // The handlers hold `windows` by reference, so it must outlive their registration.
  commands.Register(ActionId::ActionOptionsDlg, [&windows] { windows.ShowOptions(); });
  commands.Register(ActionId::ActionSetLanguage, [&windows] { windows.ChooseLanguage(); });
  commands.Register(ActionId::ActionLightAdjust, [&windows] { windows.ShowLightAdjust(); });
}
