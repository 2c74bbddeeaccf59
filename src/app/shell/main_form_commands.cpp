#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QUrl>
#include <filesystem>
#include <stdexcept>

#include "app/commands/patient_close.h"
#include "app/settings/settings_values.h"
#include "app/shell/command_line.h"
#include "app/shell/exception_barrier.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/shell/shell_steps.h"
#include "app/state/action_catalogue.h"
#include "app/update/update_check.h"
#include "framework/program/single_instance.h"
#include "framework/text/format_settings.h"
#include "framework/translation/log_file.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/about_form.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"

namespace {

const ResourceString SHelpNotInstalled{"main_form_commands.SHelpNotInstalled",
                                       "The help pages are not installed."};
const ResourceString SHelpPageMissing{"main_form_commands.SHelpPageMissing",
                                      "There is no help page \"%s\"."};
const ResourceString SHelpNotShown{"main_form_commands.SHelpNotShown",
                                   "The help page could not be shown."};
const ResourceString SHelpNoBrowser{"main_form_commands.SHelpNoBrowser",
                                    "No program of the desktop opened \"%s\"."};

// Help context of a property page: its "HelpContext" property, 0 when unset.
int32_t HelpContextOf(const QWidget* page)
{
  return page ? page->property("HelpContext").toInt() : 0;
}

}  // namespace

void TMainForm::OnAction(ActionId id, std::function<void()> run)
{
  OnAction(Action(id), std::move(run));
}

void TMainForm::OnAction(QAction* action, std::function<void()> run)
{
  // The command's own frame stops what it raises, so the menu or button that triggered
  // it finishes its work as usual.
  connect(action, &QAction::triggered, this, [run = std::move(run)] { RunGuarded(run); });
  if (commands_.insert(action).second) action->setEnabled(true);
}

bool TMainForm::HasCommand(ActionId id) const
{
  return HasCommand(Action(id));
}

bool TMainForm::HasCommand(const QAction* action) const
{
  return commands_.count(action) != 0;
}

void TMainForm::CreateActions()
{
  for (const TActionEntry& entry : ActionCatalogue()) {
    auto* action = new QAction(
        QString::fromUtf8(entry.caption.data(), static_cast<int>(entry.caption.size())), this);
    action->setObjectName(QLatin1String(entry.name.data(), static_cast<int>(entry.name.size())));
    SetTag(action, entry.tag);
    ActList.push_back(action);
  }
  CreatePatientActions();
  ActionExit = Action(ActionId::ActionExit);
  OnAction(ActionExit, [this] { ActionExitExecute(); });
  // Their commands come with their windows: the options, language and light windows by
  // InstallOptionsCommands, the code editor with scripting.
  ActionOptionsDlg = Action(ActionId::ActionOptionsDlg);
  ActionSetLanguage = Action(ActionId::ActionSetLanguage);
  Action(ActionId::ActionLightAdjust);
  ActionShowScripter = Action(ActionId::ActionShowScripter);
  for (int i = 0; i < 10; ++i) {
    const ActionId id = ActionAfter(ActionId::ActionRunScript0, i);
    ActionRunScript[i] = Action(id);
    const auto digit = Qt::Key(Qt::Key_0 + i);
    ActionRunScript[i]->setShortcuts(
        {QKeySequence(QKeyCombination(Qt::ControlModifier, digit)),
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, digit))});
    OnAction(id, [this, i] { RunScript(i); });
    addAction(ActionRunScript[i]);
  }
  ActionShowPageTracing = Action(ActionId::ActionShowPageTracing);
  ActionShowPageText = Action(ActionId::ActionShowPageText);
  ActionShowPageExt = Action(ActionId::ActionShowPageExt);
  for (QAction* action : {ActionShowPageTracing, ActionShowPageText, ActionShowPageExt}) {
    action->setCheckable(true);
    OnAction(action, [this, action] { ActionShowPageAreaExecute(Tag(action)); });
  }
  ActionRulerView = Action(ActionId::ActionRulerView);
  ActionRulerView->setCheckable(true);
  OnAction(ActionRulerView, [this] { ActionRulerViewExecute(); });
  ActionRot3DAlignX = Action(ActionId::ActionRot3DAlignX);
  ActionRot3DAlignY = Action(ActionId::ActionRot3DAlignY);
  ActionRot3DAlignZ = Action(ActionId::ActionRot3DAlignZ);
  for (QAction* action : {ActionRot3DAlignX, ActionRot3DAlignY, ActionRot3DAlignZ})
    OnAction(action, [this, action] { RotationAxisAlignXYZ(Tag(action)); });
  ActionHelpContents = Action(ActionId::ActionHelpContents);
  ActionHelpContents->setShortcut(QKeySequence(Qt::Key_F1));
  OnAction(ActionHelpContents, [this] { ActionHelpContentsExecute(); });
  ActionGetLatestVersion = Action(ActionId::ActionGetLatestVersion);
  OnAction(ActionGetLatestVersion, [this] { updateChecker_->ActionGetLatestVersionExecute(); });
  QAction* website = Action(ActionId::ActionConnectToWebsite);
  website->setStatusTip(QStringLiteral("Open the Morvane web site in your browser."));
  OnAction(ActionId::ActionConnectToWebsite, [this] { ActionConnectToWebsiteExecute(); });
  ActionHelpAbout = Action(ActionId::ActionHelpAbout);
  OnAction(ActionHelpAbout, [this] { ActionHelpAboutExecute(); });
}

void TMainForm::FormHelp()
{
  if (OpenHelpPage) OpenHelpPage(HelpPageFor(HelpContextOf(ToolsPg->currentWidget())));
}

void TMainForm::ActionHelpContentsExecute()
{
  FormHelp();
}

void TMainForm::ShowHelpPageInBrowser(const std::string& path)
{
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    ShowTaskMessage(this, Q(SHelpNotInstalled.str()), Q(Format(SHelpPageMissing.str(), {path})),
                    tdiInformation, tcbClose, tcbClose);
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path))))
    ShowTaskMessage(this, Q(SHelpNotShown.str()), Q(Format(SHelpNoBrowser.str(), {path})),
                    tdiWarning, tcbClose, tcbClose);
}

void TMainForm::ActionConnectToWebsiteExecute()
{
  const QUrl site = UpdateServerUrl(GeneralSettings.updateHost, "/");
  if (site.isEmpty()) {
    PostToConsole("No web site is set: the \"Update Host\" setting is empty.", 1);
    return;
  }
  QDesktopServices::openUrl(site);
}

void TMainForm::ActionHelpAboutExecute()
{
  std::unique_ptr<TAboutForm> about(CreateForm<TAboutForm>(this));
  about->ProgramIcon->setPixmap(SplashImage->pixmap());
  about->exec();
}

void TMainForm::ActionExitExecute()
{
  close();
}

void TMainForm::ActionShowPageAreaExecute(int32_t tag)
{
  ViewSettings.viewPage.at(tag) = !ViewSettings.viewPage.at(tag);
  DrawDisplay();
  UpdateActionsAndMenus();
}

void TMainForm::ActionRulerViewExecute()
{
  Ruler3DVisible = !Ruler3DVisible;
  ActionRulerView->setChecked(Ruler3DVisible);
  constexpr int32_t RulerTool = 6;
  if (!Ruler3DVisible && Current2DTool == RulerTool) SelectTool(Action(ActionId::ActionNone));
  DrawDisplay();
}

void TMainForm::RotationAxisAlignXYZ(int32_t tag)
{
  ::RotationAxisAlignXYZ(tag);
  DrawDisplay();
}

void TMainForm::RunScript(int32_t tag)
{
  TScriptLink& scripts = ScriptLink();
  if (tag < 0 || tag >= scripts.PageCount()) return;
  scripts.RunPage(tag);
}

void TMainForm::ProcessParameters(const std::string& theParam, bool fromSecondStart)
{
  struct TClearForce {
    ~TClearForce() { ForceCloseAll = false; }
  } clearForce;
  TDocumentLink& documents = DocumentLink();
  for (const TParamCommand& command : ParseParameterCommands(SplitParameterItems(theParam))) {
    WriteLog(LogFileName,
             std::string("MainForm - Processing Parameter: ") + ParamCommandWord(command.kind));
    switch (command.kind) {
      case pcLoad:
      case pcLoadCreate: {
        const int opened = documents.OpenPatientByData(command.fileName, command.name, command.id,
                                                       command.loadChildren, command.partial);
        if (command.kind == pcLoad || opened >= 1) break;
        const int slot =
            documents.NewPatientByCommandExt(command.id, command.name, command.dob, command.female);
        if (slot >= 0 && command.editProperties) documents.ShowPatientProperties();
        break;
      }
      case pcExit:
        // A second start's "/exit" closes through the save prompts: only the program's
        // own command line may end it without asking.
        if (!fromSecondStart) CloseWithoutPrompts = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        break;
      case pcForceCloseAll:
        ForceCloseAll = !fromSecondStart;
        documents.CloseAll(ForceCloseAll);
        ForceCloseAll = false;
        break;
      case pcToFront:
        raise();
        activateWindow();
        break;
    }
  }
}

void TMainForm::AppOnMessage()
{
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  try {
    for (std::string text = ReadPreviousInstanceArgs(); !text.empty();
         text = ReadPreviousInstanceArgs())
      ProcessParameters(text, true);
  } catch (const std::exception& error) {
    ShowTaskMessage(this, QString(), QString::fromStdString(error.what()), tdiError, tcbOk);
  }
}
