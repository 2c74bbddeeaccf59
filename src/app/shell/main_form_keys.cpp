#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTabWidget>
#include <QWheelEvent>

#include "app/shell/main_form.h"

namespace {

TToolDragState DragState(const TDisplayLinks& links, bool display3DMode)
{
  TToolDragState state = links.dragState ? links.dragState() : TToolDragState{};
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
  if (type == QEvent::ToolTip) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    return OnShowHint(widget, static_cast<QHelpEvent*>(event)->globalPos());
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
  if (key == Qt::Key_Control) {
    if (ctrlKeyHeld_) return;  // auto-repeat of the held key
    ctrlKeyHeld_ = true;
    if (DisplayLinks.setToolCursor) DisplayLinks.setToolCursor(shift);
    return;
  }
  if (key == Qt::Key_Escape) {
    const TEscapeCancels cancels = EscapeCancels(DragState(DisplayLinks, Display3DMode()));
    if (cancels.translateRotate && DisplayLinks.translateRotateCancel)
      DisplayLinks.translateRotateCancel();
    if (cancels.imageTrans && DisplayLinks.imageTransCancel) DisplayLinks.imageTransCancel();
    return;
  }
  if (IsArrowKey(key) && DisplayLinks.keyboardMove) DisplayLinks.keyboardMove(key, shift);
}

void TMainForm::FormKeyUp(int key, Qt::KeyboardModifiers shift)
{
  if (key != Qt::Key_Control) return;
  ctrlKeyHeld_ = false;
  if (DisplayLinks.setToolCursor) DisplayLinks.setToolCursor(shift);
}

bool TMainForm::FormMouseWheel(Qt::KeyboardModifiers shift, int32_t wheelDelta)
{
  switch (WheelAction(DragState(DisplayLinks, Display3DMode()))) {
    case TWheelAction::None: return false;
    case TWheelAction::Magnification:
      if (DisplayLinks.magnificationAdjust)
        DisplayLinks.magnificationAdjust(MagnificationStep(wheelDelta), shift);
      return true;
    case TWheelAction::Zoom2D: {
      const int32_t current = DisplayLinks.zoom2D ? DisplayLinks.zoom2D() : 1000;
      const int32_t zoom = WheelZoom2D(current, wheelDelta);
      if (DisplayLinks.zoomCenterInDisplay) DisplayLinks.zoomCenterInDisplay(zoom);
      DrawDisplay();
      ZoomCB->setCurrentText(QStringLiteral("%1%").arg(ZoomPercent(zoom)));
      return true;
    }
    case TWheelAction::Zoom3D:
      if (DisplayLinks.zoomIn3DMode) DisplayLinks.zoomIn3DMode(WheelZoom3D(wheelDelta));
      DrawDisplay();
      return true;
  }
  return false;
}

void TMainForm::DisplayPageCtrlChange()
{
  if (!Display3DMode() && DisplayLinks.panelDisplayResize) DisplayLinks.panelDisplayResize();
  UpdateActionsAndMenus();
}
