/*
 * Connects the axis plane and pivot actions to handlers that change the shared 3D view settings
 * and pivot when triggered, then redraw where the handler itself changed something.
 */
#include "app/display3d/axis_commands.h"

#include <QAction>

#include "app/commands/command_host.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "render/opengl_camera.h"

void RegisterAxisCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view)
{
  const ActionId planes[] = {ActionId::ActionAxisPlaneX, ActionId::ActionAxisPlaneY,
                             ActionId::ActionAxisPlaneZ};
  for (size_t axis = 0; axis < 3; ++axis) {
    QAction& plane = commands.Action(planes[axis]);
    plane.setCheckable(true);
    // window and plane are held by reference and must outlive the registered handler; axis is
    // copied because the loop variable is gone by then.
    commands.Register(planes[axis], [&window, &plane, axis] {
      bool& shown = View3DSettings.axisPlanes.at(axis);
      shown = !shown;
      plane.setChecked(shown);
      window.UpdateActionsAndMenus();
      window.DrawDisplay();
    });
  }
  commands.Register(ActionId::ActionPivotAlignRotAxis,
                    [] { PivotAlignRotAxis(RotationCentre3D, RotationAxisPt3D); });
  commands.Register(ActionId::ActionPivotSetTarget, [&window, &view] {
    // Read when the command runs, so the pivot goes to the camera's position at that moment.
    const vector3& target = view.Camera().cameraPos.pos;
    PivotPoint = {target[0], target[1], target[2]};
    window.DrawDisplay();
  });
}
