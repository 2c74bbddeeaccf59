// The menus of three tools on the 3D page's buttons: the paintbrush's sizes and modes
// (the commands: display3d/mesh_brush_commands.cpp), the cut line's commands
// (objects/mesh_cut_line_commands.cpp) and the area outline's (display3d/outline_commands.cpp).

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "app/display3d/mesh_brush_commands.h"
#include "app/objects/mesh_cut_line_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_command_host.h"

namespace {

// A button of the 3D page's tool bar: a click runs the action (takes up its tool), its
// arrow drops the menu.
void AddToolButton3DPage(TMainForm& form, const char* name, QAction* action, QMenu& menu)
{
  auto* bar = form.findChild<QToolBar*>(QStringLiteral("ToolBar3DPage"));
  auto* button = new QToolButton(bar);
  button->setObjectName(QLatin1String(name));
  button->setDefaultAction(action);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  button->setMenu(&menu);
  bar->addWidget(button);
}

}  // namespace

void TMainForm::InstallMeshBrushSizeMenu()
{
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuBrushSize"));
  auto* sizes = new QActionGroup(menu);
  const auto addSize = [menu, sizes](QAction* item) {
    item->setCheckable(true);
    sizes->addAction(item);
    menu->addAction(item);
  };
  const int32_t byTriangles = 5;
  menu->addSection(QStringLiteral("Triangles"))
      ->setObjectName(QStringLiteral("MenuItemBrushSizeTrisLbl"));
  for (int32_t index = 0; index < byTriangles; ++index)
    addSize(Action(ActionAfter(ActionId::MenuItemBrushSize0, index)));
  menu->addSection(QStringLiteral("Percent"))
      ->setObjectName(QStringLiteral("MenuItemBrushSizePercentLbl"));
  for (int32_t index = byTriangles; index < MeshBrushSizeCount; ++index)
    addSize(Action(ActionAfter(ActionId::MenuItemBrushSize0, index)));
  Action(ActionId::MenuItemBrushSize0)->setChecked(true);
  menu->addSeparator();
  addSize(Action(ActionId::MenuItemBrushSizeAreaSize));
  menu->addAction(Action(ActionId::MenuItemBrushSizeAreaSet));
  menu->addSection(QStringLiteral("Mesh Paintbrush"));
  menu->addAction(Action(ActionId::ActionToggleMeshSmartBrush));
  menu->addAction(Action(ActionId::ActionToggleMeshFlatBrush));
  // Reached from the 3D page's Paintbrush button: a click takes up the brush, its arrow
  // drops the sizes.
  AddToolButton3DPage(*this, "ToolButton3DPaintbrush", Action(ActionId::ActionLabelBrush), *menu);
}

void TMainForm::InstallMeshCutLineMenu()
{
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMeshCutLine"));
  RegisterMeshCutLineCommands(*menu, *commandHost_, *commandHost_);
  // A click takes up the Cut Line tool, its arrow drops the line's commands.
  AddToolButton3DPage(*this, "ToolButton3DCutLine", Action(ActionId::ActionCutLine), *menu);
}

void TMainForm::InstallAreaSelectMenu()
{
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuAreaSelect"));
  menu->addActions(
      {Action(ActionId::ActionAreaSelectClear), Action(ActionId::ActionAreaSelectPrevious)});
  menu->addSeparator();
  menu->addActions({Action(ActionId::ActionAreaSelectInside),
                    Action(ActionId::ActionAreaDeselectInside),
                    Action(ActionId::ActionAreaSelectOutside)});
  menu->addSeparator();
  menu->addAction(Action(ActionId::ActionAreaTriVertToggle));
  // A click takes up the Area Select tool, its arrow drops the outline's commands.
  AddToolButton3DPage(*this, "ToolButton3DAreaSelect", Action(ActionId::ActionVolAreaSelect),
                      *menu);
}
