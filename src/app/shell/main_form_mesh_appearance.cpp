// The mesh page's "Vertex Attributes" menu and its ambient occlusion commands' places
// (the commands: objects/mesh_appearance_commands.cpp).
#include <QAction>
#include <QMenu>

#include "app/panels/mesh_page.h"
#include "app/panels/property_pages.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"

// The page's menus are reached through properties_, so the property pages must exist before this
// runs. The new menu is a child of the form, which deletes it. Its entries are the form's shared
// actions, so enabling, checking or renaming one shows in each menu that holds it.
void TMainForm::InstallMeshAppearanceMenu()
{
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuMeshIsolines"));
  menu->addSection(QStringLiteral("Vertex Attributes"));
  menu->addActions(
      {Action(ActionId::ActionMeshVAttributeSet), Action(ActionId::ActionMeshVSelectByAttribute)});
  QMenu* filter = menu->addMenu(QStringLiteral("Filter"));
  filter->setObjectName(QStringLiteral("PopupMenuMeshVAttrFilter"));
  filter->addActions({Action(ActionId::ActionMeshFilterVAttributesAverage),
                      Action(ActionId::ActionMeshFilterVAttributesMedian)});
  menu->addSeparator();
  menu->addActions({Action(ActionId::ActionMeshSetAttrAsVCols),
                    Action(ActionId::ActionMeshCloudFromSelectedVertices)});
  menu->addSection(QStringLiteral("Isolines"));
  menu->addActions({Action(ActionId::ActionMeshIsolinesCreate),
                    Action(ActionId::ActionMeshIsolinesClear),
                    Action(ActionId::ActionMeshCloudFromIsolines)});
  // The curvature measures, each action carrying its mode as its tag.
  menu->addSection(QStringLiteral("Compute Curvature"));
  QMenu* curvature = menu->addMenu(QStringLiteral("Curvature"));
  curvature->setObjectName(QStringLiteral("PopupMenuMeshCurvature"));
  // The order of this list is the order of the submenu's entries.
  for (ActionId measure :
       {ActionId::ActionMeshCurvatureMean, ActionId::ActionMeshCurvatureGaussian,
        ActionId::ActionMeshCurvatureShapeIndex, ActionId::ActionMeshCurvatureCurvedness,
        ActionId::ActionMeshCurvatureCurvednessShapeIndex, ActionId::ActionMeshCurvatureMinimum,
        ActionId::ActionMeshCurvatureMaximum})
    curvature->addAction(Action(measure));
  menu->addAction(Action(ActionId::ActionMeshInternalDepth));

  // This menu belongs to the mesh page and may already hold entries, so the separator and the
  // command go to its end. The same action also stands in the menu built above, and both places
  // run one handler.
  QMenu& vertices = *properties_->Pages().TabMesh->PopupMenuMeshVSelect;
  vertices.addSeparator();
  vertices.addAction(Action(ActionId::ActionMeshCloudFromSelectedVertices));
  // The page decides where the three ambient occlusion commands appear; only the actions are
  // handed over here.
  properties_->Pages().TabMesh->PlaceAmbientCommands(Action(ActionId::ActionMeshAmbientRecalc),
                                                     Action(ActionId::ActionMeshAmbientToTex),
                                                     Action(ActionId::ActionMeshAmbientToVCols));
}
