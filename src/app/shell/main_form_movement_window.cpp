/*
 * Passes the movement commands' requests on to the main form it holds by reference, so the form
 * must outlive this object.
 */
#include "app/shell/main_form_movement_window.h"

#include <QTabWidget>

#include "app/commands/movement_form.h"
#include "app/display2d/tools/ruler_coords_dlg.h"
#include "app/shell/main_form.h"

TMovementForm& TMainFormMovementWindow::MovementWindow()
{
  return form_.MovementWindow();
}

void TMainFormMovementWindow::ShowMovementWindow()
{
  TMovementForm& window = form_.MovementWindow();
  window.show();
  window.raise();
  form_.RefreshMovementWindow();
}

void TMainFormMovementWindow::RepaintDisplayNow()
{
  // repaint() paints before it returns, where update() would wait for the event loop.
  form_.DisplayPageCtrl->currentWidget()->repaint();
}

void TMainFormMovementWindow::RulerMoved()
{
  // The ruler's dialog may not exist yet; then there is nothing to update.
  if (form_.RulerCoordsDlg) form_.RulerCoordsDlg->MyUpdate();
}
