// The Object menu's "Slice" submenu; the slice page's commands are registered beside their
// bodies in objects/slice_commands.cpp.

#include <QAction>
#include <QMenu>

#include "app/shell/main_form.h"

void TMainForm::InstallSlicePageCommands()
{
  QMenu* slice = MenuObject->addMenu(QStringLiteral("Slice"));
  slice->setObjectName(QStringLiteral("MenuSlice"));
  slice->addActions(
      {Action(ActionId::ActionSliceSelectVoxels), Action(ActionId::ActionSliceSymmetry)});
}
