/*
 * Binds the transform target, pivot integration and movement window commands to their handlers.
 * The globals ObjTransformMode and ObjTransformIntegrate hold the state; check marks are set from
 * them at registration and again after a handler changes them.
 */
#include "app/commands/movement_commands.h"

#include <QAction>
#include <array>

#include "app/commands/command_host.h"
#include "app/commands/object_reload.h"

void RegisterMovementCommands(TCommandRegistry& commands, TCommandContext& window,
                              TMovementWindowDisplay& movements)
{
  // The position in this array is the value stored in ObjTransformMode, 1 for
  // ActionObjTransformPivot, so reordering it changes what a mode means.
  static constexpr std::array<ActionId, 3> targets{ActionId::ActionObjTransformObj,
                                                   ActionId::ActionObjTransformPivot,
                                                   ActionId::ActionObjTransformObjPiv};
  for (uint8_t mode = 0; mode < targets.size(); ++mode) {
    QAction& item = commands.Action(targets[mode]);
    item.setCheckable(true);
    item.setChecked(ObjTransformMode == mode);
    // The mode is captured by value because the loop variable moves on.
    commands.Register(targets[mode], [&commands, &window, mode] {
      ObjTransformMode = mode;
      for (uint8_t other = 0; other < targets.size(); ++other)
        commands.Action(targets[other]).setChecked(other == mode);
      window.UpdateActionsAndMenus();
    });
  }
  QAction& integrate = commands.Action(ActionId::ActionObjTransformIntegrate);
  integrate.setCheckable(true);
  integrate.setChecked(ObjTransformIntegrate);
  integrate.setStatusTip(QStringLiteral("Show pivot integrated in 3D view."));
  commands.Register(ActionId::ActionObjTransformIntegrate, [&window, &integrate] {
    ObjTransformIntegrate = !ObjTransformIntegrate;
    // Set from the flag, so mark and flag agree even if the checkable item has already toggled
    // itself.
    integrate.setChecked(ObjTransformIntegrate);
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionShowMovementWin,
                    [&movements] { movements.ShowMovementWindow(); });
}
