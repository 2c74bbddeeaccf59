#include "app/display3d/views/preset_view_commands.h"

#include <QAction>

#include "app/commands/command_host.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"

void RegisterPresetViewCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view)
{
  constexpr int32_t TwoDimensionalView = 7;
  for (int32_t tag = 1; tag <= TwoDimensionalView; ++tag)
    commands.Register(ActionAfter(ActionId::Action3DView1, tag - 1),
                      [&commands, &window, &view, tag] {
                        view.SetPresetView(tag);
                        if (tag == TwoDimensionalView && !Rotation3DLocked)
                          commands.Action(ActionId::ActionLock2D).trigger();
                        window.DrawDisplay();
                      });
  commands.Action(ActionId::Action3DView7).setStatusTip(QStringLiteral("2D equivalent view."));
  commands.Action(ActionId::Action3DTargetObject)
      .setStatusTip(QStringLiteral("Put the object at the centre of the viewport."));
  commands.Register(ActionId::Action3DTargetObject,
                    [&window, &view] { view.LookAtObject(SelectedRecord(window)); });
}
