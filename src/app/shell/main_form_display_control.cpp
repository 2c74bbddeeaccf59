/*
 * Passes display requests on to the window's 2D tools, 2D display or 3D view. Where both displays
 * can answer, Display3DMode decides which one acts. The 2D cancels change the tools first and then
 * call SyncToolState on their host, so the two steps belong together. Tool choice goes back to the
 * window through the action catalogue.
 */
#include "app/shell/main_form_display_control.h"

#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "document/tracing/radiograph.h"

TToolDragState TMainFormDisplayControl::DragState()
{
  TTools2D& tools = form_.Tools2D().Tools();
  TToolDragState state;
  state.currentTool = tools.Selection.Tool2D;
  // An object move in the 3D view counts only while the 3D display is shown, whereas a 2D tool
  // drag counts in either mode.
  state.toolDragActive =
      tools.ToolDragging || (form_.Display3DMode() && form_.View3D().ObjectMoveDragging());
  state.chooserDragKind = tools.ChooserMode;
  state.moveWidgetOn = WidgetVisible;
  const TRadiograph* current = form_.OpenPatients().CurrentRadiograph;
  state.datasetDigitizing = current && current->Digitizing;
  return state;
}

// Both displays get their cursor whichever is shown. The 3D one also depends on the modifier keys
// and the picked object.
void TMainFormDisplayControl::SetToolCursor(Qt::KeyboardModifiers shift)
{
  TDisplayToolHost& host = form_.Tools2D();
  host.SetDisplayCursor(host.Tools().Selection.Cursor2D());
  form_.View3D().SetToolCursor(shift, PickedObj3D);
}

void TMainFormDisplayControl::TranslateRotateCancel()
{
  form_.Tools2D().Tools().TranslateRotateCancel();
  form_.Tools2D().SyncToolState();
}

void TMainFormDisplayControl::ImageTransCancel()
{
  // The cancelled movement is over: the idle handler neither restarts nor redraws for it.
  ViewMoving3D = 0;
  if (form_.Display3DMode()) {
    form_.View3D().CancelObjectMove();
    return;
  }
  form_.Tools2D().Tools().ImageTransCancel();
  form_.Tools2D().SyncToolState();
}

// The key is passed by reference so that it can be consumed: in 2D it becomes 0 when the tools
// accept the move and otherwise keeps its value for the caller.
void TMainFormDisplayControl::KeyboardMove(int& key, Qt::KeyboardModifiers shift)
{
  if (form_.Display3DMode()) {
    form_.View3D().KeyboardMove(key, shift);
    return;
  }
  // Anything other than left, up or right is taken as down, so in 2D mode the caller must pass
  // arrow keys only.
  const TArrowKey arrow = key == Qt::Key_Left    ? akLeft
                          : key == Qt::Key_Up    ? akUp
                          : key == Qt::Key_Right ? akRight
                                                 : akDown;
  if (form_.Tools2D().Tools().KeyboardMove(arrow, shift.testFlag(Qt::ShiftModifier),
                                           shift.testFlag(Qt::ControlModifier)))
    key = 0;
}

int32_t TMainFormDisplayControl::Zoom2D()
{
  return form_.Display2D->Zoom2D();
}

void TMainFormDisplayControl::ZoomCenterInDisplay(int32_t zoom)
{
  form_.Display2D->ZoomAboutCentre(zoom);
}

void TMainFormDisplayControl::ZoomIn3DMode(double step)
{
  form_.View3D().ZoomIn3DMode(step);
  // Marks the 3D view as moving after a zoom step; ImageTransCancel sets the same variable back to
  // 0.
  ViewMoving3D = 2;
}

void TMainFormDisplayControl::MagnificationAdjust(double step, Qt::KeyboardModifiers)
{
  form_.Tools2D().Tools().MagnificationAdjust(step);
}

// Finds the tool's action by group and tag, the first match winning. A number without an entry
// selects a null action instead of leaving the former tool in place.
void TMainFormDisplayControl::SelectTool(int32_t tool)
{
  for (const TActionEntry& entry : ActionCatalogue())
    if (entry.groupIndex == ToolGroupIndex && entry.tag == tool) {
      form_.SelectTool(form_.Action(entry.id));
      return;
    }
  form_.SelectTool(nullptr);
}

void TMainFormDisplayControl::PanelDisplayResize()
{
  form_.Display2D->PanelDisplayResize();
}

void TMainFormDisplayControl::SetAutoLifeSize(bool on)
{
  form_.SetAutoLifeSize(on);
}
