#include "app/display3d/zoom_commands.h"

#include "app/commands/command_host.h"
#include "app/display2d/display_2d.h"
#include "app/display3d/view3d.h"

void RegisterZoomCommands(TCommandRegistry& commands, TView3D& view, TDisplay2D& display2D)
{
  for (const bool in : {true, false})
    commands.Register(in ? ActionId::ActionZoomIn : ActionId::ActionZoomOut,
                      [&view, &display2D, in] {
                        if (view.Links().reactions.Display3DMode())
                          view.ActionZoomInOutExecute(in);
                        else
                          display2D.ZoomInOut(in);
                      });
}
