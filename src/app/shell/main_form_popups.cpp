/*
 * Builds the main window's pop-up menus and opens them for the object tree and the property pages.
 * The menus mostly share the form's actions, so an action's state and command apply wherever it
 * appears, and UpdateActionsAndMenus runs before a tree or button menu opens. The template menu
 * also has items of its own, whose state PopupMenuTypePopup sets each time the menu is about to
 * show. CreatePopupMenus has to run before the opening methods, as it makes the menus and the
 * guard timer they use.
 */
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTimer>

#include "app/objects/mesh_partner_commands.h"
#include "app/panels/object_tree.h"
#include "app/shell/main_form_command_host.h"
#include "app/shell/main_form.h"
#include "app/shell/menu_entries.h"
#include "app/state/open_patients.h"
#include "app/state/template_editor_actions.h"
#include "document/elements/template_editor.h"
#include "document/patient/patient.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_menus.h"

namespace {

// The template menu's own items for the element editors, whose check marks show the
// editor windows open for this template.
constexpr std::pair<const char*, ActionId> EditorItems[] = {
    {"PopDigitizedPoints", ActionId::ActionDigPoints},
    {"PopDigitizedSnakes", ActionId::ActionSnakes},
    {"PopDerivedPoints", ActionId::ActionDerPoints},
    {"PopAreas", ActionId::ActionAreas},
    {"PopDrawing", ActionId::ActionDrawing},
    {"PopVariables", ActionId::ActionVariables},
    {"PopAnalyses", ActionId::ActionAnalyses},
    {"PopProtocols", ActionId::ActionProtocols},
    {"PopSuperimpositions", ActionId::ActionSupImps},
    {"PopOrients", ActionId::ActionOrientations},
    {"PopHardSoft", ActionId::ActionVTORel},
    {"PopViews", ActionId::ActionViews},
    {"PopPCAs", ActionId::ActionPCAs},
};

}  // namespace

void TMainForm::CreatePopupMenus()
{
  auto* style = new TMenuStyle;
  // QWidget::setStyle does not take ownership, so the form is made the parent that deletes the one
  // style these menus share.
  style->setParent(this);
  auto menu = [this, style](const char* name, std::initializer_list<TMenuEntry> entries) {
    auto* popup = new QMenu(this);
    // The object name is how a menu is found later by text, as the property pages' PopupMenu does,
    // so renaming one here breaks that lookup.
    popup->setObjectName(QLatin1String(name));
    popup->setStyle(style);
    for (const TMenuEntry& entry : entries) {
      // An entry without an action, such as Sep, becomes a separator.
      if (entry.action)
        popup->addAction(Action(*entry.action));
      else
        popup->addSeparator();
    }
    return popup;
  };
  PopupMenuPatient =
      menu("PopupMenuPatient",
           {ActionId::ActionProperties, ActionId::ActionPatientInView, Sep, ActionId::ActionNew,
            ActionId::ActionImageOpen, ActionId::ActionMeshOpen, Sep, ActionId::ActionSave,
            ActionId::ActionSaveInto, ActionId::ActionClose});
  PopupMenuDataset =
      menu("PopupMenuDataset", {ActionId::ActionInView, ActionId::Action3DTargetObject,
                                ActionId::ActionObjectProperties, ActionId::ActionSetRef, Sep,
                                ActionId::ActionRedigitize, ActionId::ActionDigCoords,
                                ActionId::ActionObjectDuplicate, Sep, ActionId::ActionObjectClose});
  PopupMenuObject =
      menu("PopupMenuObject", {ActionId::ActionInView, ActionId::Action3DTargetObject,
                               ActionId::ActionObjectProperties, ActionId::ActionObjectPin,
                               ActionId::ActionObjectSetRef, ActionId::ActionSetInWarpingField, Sep,
                               ActionId::ActionObjectSave, ActionId::ActionObjectReload,
                               ActionId::ActionObjectDuplicate, Sep, ActionId::ActionObjectClose});

  PopupMenuImageRot = menu(
      "PopupMenuImageRot",
      {ActionId::ActionObjectFlipX, ActionId::ActionObjectFlipY, Sep, ActionId::ActionImageRotLeft,
       ActionId::ActionImageRotRight, ActionId::ActionImageRot180, ActionId::ActionImageFreeRotate,
       Sep, ActionId::ActionImageFlipResampleX, ActionId::ActionImageFlipResampleY});
  // One timer for the form's button menus; the options host hands out the same one through
  // PopupGuard.
  TimerPopup = NewPopupGuard(this);

  // The template's menu: items of their own for the element editors, so that their
  // check marks show the editor windows open for this template.
  PopupMenuType = menu("PopupMenuType", {});
  for (const auto& [name, action] : EditorItems) {
    QAction* source = Action(action);
    // The text is copied at this moment, so a later change to the source action's text does not
    // reach the item.
    QAction* item = PopupMenuType->addAction(source->text());
    item->setObjectName(QLatin1String(name));
    item->setCheckable(true);
    // Choosing the item also flips its own check mark, as Qt does for checkable actions. That does
    // no lasting harm, because the mark is set again from the open editors before the next
    // showing.
    OnAction(item, [source] { source->trigger(); });
  }
  PopupMenuType->addAction(Action(ActionId::ActionSlidingGroups));
  PopupMenuType->addSeparator();
  PopupMenuType->addActions({Action(ActionId::ActionInView), Action(ActionId::Action3DTargetObject),
                             Action(ActionId::ActionObjectProperties),
                             Action(ActionId::ActionObjectClose),
                             Action(ActionId::ActionTemplatePaste)});
  connect(PopupMenuType, &QMenu::aboutToShow, this, &TMainForm::PopupMenuTypePopup);
  InstallDrawingStyleMenu();
}

void TMainForm::PopupButtonMenu(QMenu& menu, QWidget& button)
{
  // While the guard runs the request is dropped, before any action is updated.
  if (TimerPopup->isActive()) return;
  UpdateActionsAndMenus();
  PopupGuardedMenu(*TimerPopup, menu, button);
}

void TMainForm::PopupMenuTypePopup()
{
  // Null when there is no current radiograph or it is not a template; the items then keep the
  // state they had.
  const auto* type = dynamic_cast<const TXRayType*>(openPatients_->CurrentRadiograph);
  if (!type) return;
  for (const auto& [name, action] : EditorItems) {
    const TTemplateEditorAction& editor = TemplateEditorAction(action);
    // Finds the item by the name CreatePopupMenus gave it. Both loops walk the same table, so a
    // new row there is enough to add an editor.
    auto* item = PopupMenuType->findChild<QAction*>(QLatin1String(name));
    // Disabled while aligning; otherwise as its action (which exists once its command does).
    item->setEnabled(!(editor.digitizes && type->Aligning) && Action(action)->isEnabled());
    // The mark means that an editor of this kind exists for this template, whatever the last click
    // did to it.
    item->setChecked(type->Editor(editor.kind) != nullptr);
  }
}

// The record is not used here. Commands such as ActionInView act on the current patient's
// SelectedChild, so the selection decides what the menu works on.
void TMainForm::OpenTreePopup(TTreePopup which, TRadChild*)
{
  UpdateActionsAndMenus();
  QMenu* popup = nullptr;
  switch (which) {
    case TTreePopup::Patient: popup = PopupMenuPatient; break;
    case TTreePopup::Template: popup = PopupMenuType; break;
    case TTreePopup::Dataset: popup = PopupMenuDataset; break;
    case TTreePopup::Object: popup = PopupMenuObject; break;
    case TTreePopup::Views: return;  // the tree shows its own views menu
  }
  // QMenu::popup returns at once, so nothing after this line could count on a choice having been
  // made.
  popup->popup(QCursor::pos());
}

void TMainForm::ViewsCommand(TViewsCommand which, TRadChild* record, const std::string& view)
{
  // Read before any test, so the record must not be null; a record without a parent is handled
  // below.
  TQXPatient* patient = record->parent;
  switch (which) {
    case TViewsCommand::HideAllOthers:
    case TViewsCommand::ShowAll:
      if (!patient) return;
      // Under HideAllOthers the condition holds for the given record alone, so that record is also
      // shown if it was hidden. Under ShowAll it holds for each child.
      for (const auto& child : patient->Children)
        child->SetVisible(which == TViewsCommand::ShowAll || child.get() == record);
      UpdateIconArea();
      UpdateActionsAndMenus();
      DrawDisplay();
      return;
    case TViewsCommand::ApplyView:
    case TViewsCommand::PreviewView: {
      auto* tracing = dynamic_cast<TRadiograph*>(record);
      if (!tracing) return;
      // The view is set even on a hidden tracing; only the redraw depends on visibility.
      tracing->SetCurrentView(view);
      if (tracing->visible()) DrawDisplay();
      // A preview leaves the actions alone. They are updated for an applied view, and only when
      // the tracing is the current one.
      if (which == TViewsCommand::ApplyView && tracing->Current()) UpdateActionsAndMenus();
      return;
    }
  }
}

// Needs commandHost_ to exist already, since the partner menus at the end are built with it.
void TMainForm::InstallMeshEditingMenus()
{
  // The menus the mesh page's "Crop", "Repair" and "Normals" drop (their commands come
  // with the mesh editing commands and wait until then), "Triangle Selection", "Modify
  // Vertices" and "Mesh Operations".
  const auto menu = [this](const char* name, const char* title) {
    // The form owns each menu as its Qt parent, so the references taken below stay valid without
    // being stored.
    auto* m = new QMenu(this);
    m->setObjectName(QLatin1String(name));
    m->addSection(QString::fromLatin1(title));
    return m;
  };
  const auto add = [this](QMenu& m, ActionId id) { m.addAction(Action(id)); };
  QMenu& crop = *menu("PopupMenuMeshCrop", "Crop / Slice Mesh");
  add(crop, ActionId::ActionMeshCropStraight);
  add(crop, ActionId::ActionMeshCropCaps);
  add(crop, ActionId::ActionMeshCropJagged);
  crop.addSeparator();
  add(crop, ActionId::ActionMeshSlice);
  QMenu& repair = *menu("PopupMenuMeshRepair", "Repair");
  add(repair, ActionId::ActionMeshManifold);
  repair.addSeparator();
  add(repair, ActionId::ActionMeshManifoldTest);
  add(repair, ActionId::ActionMeshSelectZeroAreaTris);
  add(repair, ActionId::ActionMeshSelectFlatFolded);
  add(repair, ActionId::ActionMeshSelectIsolatedTris);
  add(repair, ActionId::ActionMeshSelectNonManVertices);
  QMenu& normals = *menu("PopupMenuMeshNormals", "Normals");
  add(normals, ActionId::ActionMeshCalcNormals);
  // The submenu belongs to the menu it is added to and goes with it.
  QMenu* flip = normals.addMenu(QStringLiteral("Flip"));
  add(*flip, ActionId::ActionMeshFlipNormals);
  add(*flip, ActionId::ActionMeshFlipNormalsSelected);
  add(normals, ActionId::ActionMeshSmoothNormals);
  // "Triangle Selection" of the mesh page, with its "Vertex Selection" part; each deletion
  // behind a confirming submenu.
  QMenu& select = *menu("PopupMenuMeshSelect", "Triangle Selection");
  add(select, ActionId::ActionMeshSelClearAll);
  add(select, ActionId::ActionMeshSelClear);
  add(select, ActionId::ActionMeshSelInvert);
  select.addSeparator();
  add(select, ActionId::ActionMeshSelExpand);
  add(select, ActionId::ActionMeshSelContract);
  add(select, ActionId::ActionMeshSelExpandContract);
  add(select, ActionId::ActionMeshSelAmbient);
  add(select, ActionId::ActionMeshRegionGrow);
  select.addSeparator();
  add(select, ActionId::ActionMeshCreateFromSel);
  add(select, ActionId::ActionMeshCreateAll);
  select.addSection(QStringLiteral("Vertex Selection"));
  add(select, ActionId::ActionMeshSelectFromVertices);
  // The point cloud of the selected vertices under this menu's own caption.
  QAction* cloud = Action(ActionId::ActionMeshCloudFromSelectedVertices);
  QAction* fromVertices = select.addAction(QStringLiteral("Create Point Cloud from Vertices"));
  fromVertices->setObjectName(QStringLiteral("MenuMeshCloudFromVertices"));
  OnAction(fromVertices, [cloud] { cloud->trigger(); });
  // Follows the shared action's enabled state whenever that action changes. The item is the
  // context of the connection, so Qt drops the link when the item is deleted; setting the item
  // does not change the shared action, so there is no loop.
  connect(cloud, &QAction::changed, fromVertices,
          [cloud, fromVertices] { fromVertices->setEnabled(cloud->isEnabled()); });
  select.addSeparator();
  add(*select.addMenu(QStringLiteral("Delete Selection")), ActionId::ActionMeshSelDelete);
  add(*select.addMenu(QStringLiteral("Delete Inverted Selection")),
      ActionId::ActionMeshSelDeleteInv);
  // "Modify Vertices" of the mesh page.
  QMenu& vertices = *menu("PopupMenuMeshVert", "Modify Vertices");
  add(vertices, ActionId::ActionMeshSmooth);
  add(vertices, ActionId::ActionMeshSmoothAlongNs);
  add(vertices, ActionId::ActionMeshSmoothBoundary);
  vertices.addSeparator();
  add(vertices, ActionId::ActionMeshFair);
  add(vertices, ActionId::ActionMeshRefine);
  vertices.addSeparator();
  add(vertices, ActionId::ActionMeshDecimate);
  vertices.addSeparator();
  add(vertices, ActionId::ActionMeshSubdivideAll);
  vertices.addSeparator();
  add(vertices, ActionId::ActionMeshProject);
  // Kept hidden: it computes nothing.
  add(vertices, ActionId::ActionMeshCurvatures);
  // Visibility belongs to the shared action, so this hides it in every menu or toolbar that
  // contains it, not just here.
  Action(ActionId::ActionMeshCurvatures)->setVisible(false);
  add(vertices, ActionId::ActionMeshFlattenRigid);
  // "Mesh Operations" of the mesh page.
  QMenu& operations = *menu("PopupMeshBool", "Mesh Operations");
  add(operations, ActionId::ActionMeshCreateSeparate);
  operations.addSeparator();
  // The command host is passed twice because it fills both roles the function asks for.
  InstallMeshPartnerMenus(operations, *commandHost_, *commandHost_);
  operations.addSeparator();
  add(operations, ActionId::ActionMeshOptimizeEdges);
  operations.addSeparator();
  add(operations, ActionId::ActionMeshConvexHull);
  add(operations, ActionId::ActionMeshBallPivot);
  operations.addSection(QStringLiteral("Symmetry"));
  add(operations, ActionId::ActionSliceSymmetry);
  operations.addSection(QStringLiteral("Inset / Offset"));
  add(operations, ActionId::ActionMeshHollow);
}
