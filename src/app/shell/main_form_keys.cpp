#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QWheelEvent>

#include "app/objects/mesh_align_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/status_panels.h"

namespace {

TToolDragState DragState(TDisplayControl& display, bool display3DMode)
{
  TToolDragState state = display.DragState();
  state.display3DMode = display3DMode;
  return state;
}

bool IsArrowKey(int key)
{
  return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

}  // namespace

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    // The window sees each key before its controls, once: at the key's first receiver.
    QWidget* first = QApplication::focusWidget();
    if (!first) first = this;
    if (watched != first || first->window() != this) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int key = keyEvent->key();
    if (type == QEvent::KeyRelease) {
      if (!keyEvent->isAutoRepeat()) FormKeyUp(key, keyEvent->modifiers());
      return false;
    }
    FormKeyDown(key, keyEvent->modifiers());
    return key == 0;  // a keyboard move consumed the key
  }
  if (type == QEvent::Wheel) {
    // The wheel over the display zooms it, whichever control of the display is under
    // the mouse; elsewhere (lists, pages) it scrolls as usual.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !DisplayPageCtrl->isAncestorOf(widget)) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    return FormMouseWheel(wheel->modifiers(), wheel->angleDelta().y());
  }
  if (type == QEvent::StatusTip && TheStatusBar) {
    // The long hint under the mouse in another window of the program (a floated pane, a
    // tool window, a popup menu) ends its way at that window: it shows in the first panel
    // too. The main window's own hints reach it through event().
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->isWindow() && widget != this)
      TheStatusBar->SetPanelText(0, static_cast<QStatusTipEvent*>(event)->tip());
    return false;
  }
  if (type == QEvent::ToolTip) {
    // The hints of every window of the program, also of the panes floated off this one.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    return OnShowHint(widget, static_cast<QHelpEvent*>(event)->globalPos());
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
  if (key == Qt::Key_Control) {
    if (ctrlKeyHeld_) return;  // auto-repeat of the held key
    ctrlKeyHeld_ = true;
    DisplayControl().SetToolCursor(shift);
    return;
  }
  if (key == Qt::Key_Escape) {
    const TEscapeCancels cancels = EscapeCancels(DragState(DisplayControl(), Display3DMode()));
    if (cancels.translateRotate) DisplayControl().TranslateRotateCancel();
    if (cancels.imageTrans) DisplayControl().ImageTransCancel();
    return;
  }
  if (IsArrowKey(key)) DisplayControl().KeyboardMove(key, shift);
}

void TMainForm::FormKeyUp(int key, Qt::KeyboardModifiers shift)
{
  if (key != Qt::Key_Control) return;
  ctrlKeyHeld_ = false;
  DisplayControl().SetToolCursor(shift);
}

bool TMainForm::FormMouseWheel(Qt::KeyboardModifiers shift, int32_t wheelDelta)
{
  switch (WheelAction(DragState(DisplayControl(), Display3DMode()))) {
    case TWheelAction::None: return false;
    case TWheelAction::Magnification:
      DisplayControl().MagnificationAdjust(MagnificationStep(wheelDelta), shift);
      return true;
    case TWheelAction::Zoom2D: {
      const int32_t zoom = WheelZoom2D(DisplayControl().Zoom2D(), wheelDelta);
      DisplayControl().ZoomCenterInDisplay(zoom);
      DrawDisplay();
      ZoomCB->setCurrentText(QStringLiteral("%1%").arg(ZoomPercent(zoom)));
      return true;
    }
    case TWheelAction::Zoom3D:
      DisplayControl().ZoomIn3DMode(WheelZoom3D(wheelDelta));
      DrawDisplay();
      return true;
  }
  return false;
}

void TMainForm::DisplayPageCtrlChange()
{
  if (!Display3DMode()) DisplayControl().PanelDisplayResize();
  UpdateActionsAndMenus();
  RefreshPositionWindow();
}
