/*
 * Passes what the 2D tools ask for on to the main window: status text, console lines, movements,
 * menu items, the digitize window of a dataset and alignment points. Nothing is kept here but the
 * reference to the main window, which must outlive this object.
 */
#include "app/shell/main_form_tools2d_links.h"

#include <QMenu>

#include "app/shell/main_form.h"
#include "app/shell/status_panels.h"
#include "document/elements/tracing_windows.h"
#include "ui/digitize/digitize_windows.h"

void TMainFormTools2DLinks::ShowStatus(int32_t panel, const std::string& text)
{
  form_.TheStatusBar->SetPanelText(panel, QString::fromStdString(text));
}

void TMainFormTools2DLinks::PostToConsole(const std::string& text, uint8_t priority)
{
  form_.PostToConsole(text, priority);
}

void TMainFormTools2DLinks::DoTheMovement(TMovement& movement, TRadChild& record)
{
  form_.DoTheMovement(movement, record);
}

void TMainFormTools2DLinks::MovementsChanged()
{
  form_.RefreshMovementWindow();
}

void TMainFormTools2DLinks::UpdateActions()
{
  form_.UpdateActionsAndMenus();
}

void TMainFormTools2DLinks::AddToolMenuItems(QMenu& menu)
{
  menu.addAction(form_.Action(ActionId::ActionSelectAll));
  menu.addSeparator();
  // These are the main window's own actions, so their enabled and checked states follow it; the
  // menu shows them without owning them.
  for (ActionId id : {ActionId::ActionChooser, ActionId::ActionTranslate, ActionId::ActionRotCenter,
                      ActionId::ActionRotate})
    menu.addAction(form_.Action(id));
}

TDigitizeForm* TMainFormTools2DLinks::DigitizeWindow(TRadChild& dataset)
{
  return form_.DigitizeWindows().FormOf(dataset);
}

void TMainFormTools2DLinks::AlignmentPoint(TRadChild& record, double x, double y)
{
  TracingAlignment().AlignTracingWindowPoint(record, x, y, 0);
}
