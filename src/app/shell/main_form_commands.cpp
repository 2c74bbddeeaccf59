/*
 * Creates the main window's actions, binds commands to them and carries out command line
 * parameters. CreateActions has to run first, since binding looks actions up by id; OnAction then
 * connects a handler and records the action as having a command. Parameters arrive either from the
 * program's own start or, through ReceiveLaterStarts and AppOnMessage, from a later start that
 * hands its text over. Both ways end in ProcessParameters, which treats a later start more
 * carefully when it asks to close things.
 */
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenuBar>
#include <QUrl>
#include <filesystem>
#include <stdexcept>

#include "app/commands/patient_close.h"
#include "app/shell/command_line.h"
#include "app/shell/exception_barrier.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/action_catalogue.h"
#include "app/state/action_hints.h"
#include "framework/program/single_instance.h"
#include "framework/text/format_settings.h"
#include "framework/translation/log_file.h"
#include "framework/translation/resource_string.h"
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
  // Only the first handler enables the action. A further OnAction for the same action adds a
  // second handler, and both run, but leaves the enabled state as it is by then.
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
    // Caption and name are passed with their lengths because a string_view need not end in a zero
    // byte. The window is the parent and deletes the actions.
    auto* action = new QAction(
        QString::fromUtf8(entry.caption.data(), static_cast<int>(entry.caption.size())), this);
    action->setObjectName(QLatin1String(entry.name.data(), static_cast<int>(entry.name.size())));
    SetTag(action, entry.tag);
    if (const std::string_view hint = ActionHint(entry.id); !hint.empty())
      SetControlHint(action, QString::fromUtf8(hint.data(), static_cast<int>(hint.size())));
    ActList.push_back(action);
  }
  CreatePatientActions();
  ActionExit = Action(ActionId::ActionExit);
  // Each script action gets two shortcuts, as Qt reports keypad digits with an extra modifier: for
  // i = 3 these are Ctrl+3 on the main row and Ctrl+3 on the keypad.
  for (int i = 0; i < 10; ++i) {
    ActionRunScript[i] = Action(ActionAfter(ActionId::ActionRunScript0, i));
    const auto digit = Qt::Key(Qt::Key_0 + i);
    ActionRunScript[i]->setShortcuts(
        {QKeySequence(QKeyCombination(Qt::ControlModifier, digit)),
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, digit))});
    // Adding the action to the window makes its shortcuts work even if no menu or button shows it.
    addAction(ActionRunScript[i]);
  }
  for (ActionId area :
       {ActionId::ActionShowPageTracing, ActionId::ActionShowPageText, ActionId::ActionShowPageExt})
    Action(area)->setCheckable(true);
  ActionRulerView = Action(ActionId::ActionRulerView);
  ActionRulerView->setCheckable(true);
  Action(ActionId::ActionHelpContents)->setShortcut(QKeySequence(Qt::Key_F1));
  Action(ActionId::ActionConnectToWebsite)
      ->setStatusTip(QStringLiteral("Open the Morvane web site in your browser."));
}

void TMainForm::ShowHelpPageInBrowser(const std::string& path)
{
  std::error_code ec;
  // This overload reports errors through ec instead of throwing, so a path that cannot be examined
  // counts as a missing page.
  if (!std::filesystem::is_regular_file(path, ec)) {
    ShowTaskMessage(this, Q(SHelpNotInstalled.str()), Q(Format(SHelpPageMissing.str(), {path})),
                    tdiInformation, tcbClose, tcbClose);
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path))))
    ShowTaskMessage(this, Q(SHelpNotShown.str()), Q(Format(SHelpNoBrowser.str(), {path})),
                    tdiWarning, tcbClose, tcbClose);
}

void TMainForm::ProcessParameters(const std::string& theParam, bool fromSecondStart)
{
  // Resets the global flag on each way out, also when a command throws, so that a forced close
  // cannot carry over to a later, ordinary one.
  struct TClearForce {
    ~TClearForce() { ForceCloseAll = false; }
  } clearForce;
  TDocumentLink& documents = DocumentLink();
  for (const TParamCommand& command : ParseParameterCommands(SplitParameterItems(theParam))) {
    // Logged before the command runs, so the log names it even if it then fails with an exception.
    WriteLog(LogFileName,
             std::string("MainForm - Processing Parameter: ") + ParamCommandWord(command.kind));
    switch (command.kind) {
      case pcLoad:
      case pcLoadCreate: {
        const int opened = documents.OpenPatientByData(command.fileName, command.name, command.id,
                                                       command.loadChildren, command.partial);
        // pcLoad ends here whatever the outcome. pcLoadCreate goes on only if nothing was opened:
        // with opened = 1 it stops, with opened = 0 it creates the patient from the same
        // parameters.
        if (command.kind == pcLoad || opened >= 1) break;
        const int slot =
            documents.NewPatientByCommandExt(command.id, command.name, command.dob, command.female);
        // Slot 0 is a valid result; a negative one means there is no new patient whose properties
        // could be shown.
        if (slot >= 0 && command.editProperties) documents.ShowPatientProperties();
        break;
      }
      case pcExit:
        // A second start's "/exit" closes through the save prompts: only the program's
        // own command line may end it without asking.
        if (!fromSecondStart) CloseWithoutPrompts = true;
        // The close is queued, so the remaining commands of this text are still carried out before
        // the window handles it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        break;
      case pcForceCloseAll:
        // A later start gets false here, so its request reaches CloseAll without force; only the
        // program's own command line forces it.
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
  // Back to the state before it was minimised: a maximised window stays maximised.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  raise();
  activateWindow();
  try {
    // One text per hand-over: a start without arguments hands over an empty text, which
    // must not hide the texts of later starts waiting behind it.
    ProcessParameters(ReadPreviousInstanceArgs(), true);
  } catch (const std::exception& error) {
    ShowTaskMessage(this, QString(), QString::fromStdString(error.what()), tdiError, tcbOk);
  }
}

void TMainForm::ReceiveLaterStarts()
{
  receivesLaterStarts_ = true;
  // The callback merely queues AppOnMessage, so the text is read from the window's event loop and
  // not inside the notifying call.
  SetInstanceHandOverNotify(
      [this] { QMetaObject::invokeMethod(this, &TMainForm::AppOnMessage, Qt::QueuedConnection); });
}
