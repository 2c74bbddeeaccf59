#include "app/shell/main_form_movement_window.h"

#include <QTabWidget>

#include "app/shell/main_form.h"

TMovementForm& TMainFormMovementWindow::MovementWindow()
{
  return form_.MovementWindow();
}

void TMainFormMovementWindow::RepaintDisplayNow()
{
  form_.DisplayPageCtrl->currentWidget()->repaint();
}
