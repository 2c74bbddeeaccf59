/*
 * Binds the window's commands to their handlers: action ids get lambdas in the command registry
 * that call a local helper, the form or the display settings. The lambdas capture the window, the
 * form and the ruler action by reference, so these must outlive the registered commands. Handlers
 * that change what the display shows write the shared setting first and redraw afterwards.
 */
#include "app/shell/window_commands.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QTabWidget>
#include <QUrl>
#include <memory>

#include "app/commands/command_host.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_steps.h"
#include "app/update/update_check.h"
#include "framework/widgets/about_form.h"
#include "framework/widgets/base_form.h"

namespace {

// Help context of a property page: its "HelpContext" property, 0 when unset.
int32_t HelpContextOf(const QWidget* page)
{
  // A null page, as an empty tab widget gives, counts as unset; toInt on a missing property yields
  // 0 as well.
  return page ? page->property("HelpContext").toInt() : 0;
}

void ShowHelpContents(TMainForm& form)
{
  if (form.OpenHelpPage)
    form.OpenHelpPage(HelpPageFor(HelpContextOf(form.ToolsPg->currentWidget())));
}

void ShowAbout(TMainForm& form)
{
  std::unique_ptr<TAboutForm> about(CreateForm<TAboutForm>(&form));
  about->ProgramIcon->setPixmap(form.SplashImage->pixmap());
  // exec blocks until the dialog closes, so the unique_ptr destroys it only after use.
  about->exec();
}

void OpenWebSite(TCommandContext& window)
{
  const QUrl site = UpdateServerUrl(GeneralSettings.updateHost, "/");
  if (site.isEmpty()) {
    window.PostToConsole("No web site is set: the \"Update Host\" setting is empty.", 1);
    return;
  }
  QDesktopServices::openUrl(site);
}

void ToggleRulerView(TCommandContext& window, QAction& rulerView)
{
  Ruler3DVisible = !Ruler3DVisible;
  rulerView.setChecked(Ruler3DVisible);
  constexpr int32_t RulerTool = 6;
  // Hiding the ruler while its tool is active would leave the tool without anything to work on, so
  // ActionNone is chosen before the redraw.
  if (!Ruler3DVisible && Current2DTool == RulerTool) window.ChooseTool(ActionId::ActionNone);
  window.DrawDisplay();
}

}  // namespace

void RegisterWindowCommands(TCommandRegistry& commands, TCommandContext& window, TMainForm& form)
{
  commands.Register(ActionId::ActionExit, [&form] { form.close(); });
  commands.Register(ActionId::ActionHelpContents, [&form] { ShowHelpContents(form); });
  commands.Register(ActionId::ActionConnectToWebsite, [&window] { OpenWebSite(window); });
  commands.Register(ActionId::ActionHelpAbout, [&form] { ShowAbout(form); });
  for (ActionId area : {ActionId::ActionShowPageTracing, ActionId::ActionShowPageText,
                        ActionId::ActionShowPageExt}) {
    // The tag is the index into viewPage, read once here and captured by value; at() throws if it
    // falls outside the array.
    const int32_t page = ActionEntry(area).tag;
    commands.Register(area, [&window, page] {
      ViewSettings.viewPage.at(page) = !ViewSettings.viewPage.at(page);
      window.DrawDisplay();
      window.UpdateActionsAndMenus();
    });
  }
  QAction& rulerView = commands.Action(ActionId::ActionRulerView);
  commands.Register(ActionId::ActionRulerView,
                    [&window, &rulerView] { ToggleRulerView(window, rulerView); });
  for (ActionId align :
       {ActionId::ActionRot3DAlignX, ActionId::ActionRot3DAlignY, ActionId::ActionRot3DAlignZ}) {
    const int32_t axis = ActionEntry(align).tag;
    commands.Register(align, [&window, axis] {
      RotationAxisAlignXYZ(axis);
      window.DrawDisplay();
    });
  }
}
