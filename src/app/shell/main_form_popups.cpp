#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTimer>

#include "app/panels/object_tree.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/elements/template_editor.h"
#include "document/patient/patient.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_menus.h"

namespace {

// A menu item showing an action's state, whose own check mark and enabling the template
// menu sets as it opens.
struct TEditorItem {
  const char* item;
  const char* action;
  TElementType kind;
  bool lockedWhileAligning;
};
constexpr TEditorItem EditorItems[] = {
    {"PopDigitizedPoints", "ActionDigPoints", xrDigPoint, true},
    {"PopDigitizedSnakes", "ActionSnakes", xrDigSnake, true},
    {"PopDerivedPoints", "ActionDerPoints", xrDerPoint, true},
    {"PopAreas", "ActionAreas", xrArea, false},
    {"PopDrawing", "ActionDrawing", xrDrawing, false},
    {"PopVariables", "ActionVariables", xrVariable, true},
    {"PopAnalyses", "ActionAnalyses", xrAnalysis, false},
    {"PopProtocols", "ActionProtocols", xrProtocol, false},
    {"PopSuperimpositions", "ActionSupImps", xrSupImp, false},
    {"PopOrients", "ActionOrientations", xrOrient, false},
    {"PopHardSoft", "ActionVTORel", xrHardSoft, false},
    {"PopViews", "ActionViews", xrView, false},
    {"PopPCAs", "ActionPCAs", xrPCA, false},
};

}  // namespace

void TMainForm::CreatePopupMenus()
{
  auto* style = new TMenuStyle;
  style->setParent(this);
  auto menu = [this, style](const char* name, std::initializer_list<const char*> actions) {
    auto* popup = new QMenu(this);
    popup->setObjectName(QLatin1String(name));
    popup->setStyle(style);
    for (const char* action : actions) {
      if (std::string_view(action) == "-")
        popup->addSeparator();
      else
        popup->addAction(Action(action));
    }
    return popup;
  };
  PopupMenuPatient = menu("PopupMenuPatient", {"ActionProperties", "ActionPatientInView", "-",
                                               "ActionNew", "ActionImageOpen", "ActionMeshOpen",
                                               "-", "ActionSave", "ActionSaveInto", "ActionClose"});
  PopupMenuDataset =
      menu("PopupMenuDataset", {"ActionInView", "Action3DTargetObject", "ActionObjectProperties",
                                "ActionSetRef", "-", "ActionRedigitize", "ActionDigCoords",
                                "ActionObjectDuplicate", "-", "ActionObjectClose"});
  PopupMenuObject =
      menu("PopupMenuObject",
           {"ActionInView", "Action3DTargetObject", "ActionObjectProperties", "ActionObjectPin",
            "ActionObjectSetRef", "ActionSetInWarpingField", "-", "ActionObjectSave",
            "ActionObjectReload", "ActionObjectDuplicate", "-", "ActionObjectClose"});

  PopupMenuImageRot = menu("PopupMenuImageRot",
                           {"ActionObjectFlipX", "ActionObjectFlipY", "-", "ActionImageRotLeft",
                            "ActionImageRotRight", "ActionImageRot180", "ActionImageFreeRotate",
                            "-", "ActionImageFlipResampleX", "ActionImageFlipResampleY"});
  TimerPopup = NewPopupGuard(this);

  // The template's menu: items of their own for the element editors, so that their
  // check marks show the editor windows open for this template.
  PopupMenuType = menu("PopupMenuType", {});
  for (const TEditorItem& editor : EditorItems) {
    QAction* source = Action(editor.action);
    QAction* item = PopupMenuType->addAction(source->text());
    item->setObjectName(QLatin1String(editor.item));
    item->setCheckable(true);
    OnAction(item, [source] { source->trigger(); });
  }
  PopupMenuType->addAction(Action("ActionSlidingGroups"));
  PopupMenuType->addSeparator();
  PopupMenuType->addActions({Action("ActionInView"), Action("Action3DTargetObject"),
                             Action("ActionObjectProperties"), Action("ActionObjectClose"),
                             Action("ActionTemplatePaste")});
  connect(PopupMenuType, &QMenu::aboutToShow, this, &TMainForm::PopupMenuTypePopup);
}

void TMainForm::PopupButtonMenu(QMenu& menu, QWidget& button)
{
  if (TimerPopup->isActive()) return;
  UpdateActionsAndMenus();
  PopupGuardedMenu(*TimerPopup, menu, button);
}

void TMainForm::PopupMenuTypePopup()
{
  const auto* type = dynamic_cast<const TXRayType*>(openPatients_->CurrentRadiograph);
  if (!type) return;
  for (const TEditorItem& editor : EditorItems) {
    auto* item = PopupMenuType->findChild<QAction*>(QLatin1String(editor.item));
    // Disabled while aligning; otherwise as its action (which exists once its command does).
    item->setEnabled(!(editor.lockedWhileAligning && type->Aligning) &&
                     Action(editor.action)->isEnabled());
    item->setChecked(type->Editor(editor.kind) != nullptr);
  }
}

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
  popup->popup(QCursor::pos());
}

void TMainForm::ViewsCommand(TViewsCommand which, TRadChild* record, const std::string& view)
{
  TQXPatient* patient = record->parent;
  switch (which) {
    case TViewsCommand::HideAllOthers:
    case TViewsCommand::ShowAll:
      if (!patient) return;
      for (const auto& child : patient->Children)
        child->SetVisible(which == TViewsCommand::ShowAll || child.get() == record);
      UpdateIconArea();
      UpdateActionsAndMenus();
      DrawDisplay();
      return;
    case TViewsCommand::ApplyView: {
      auto* tracing = dynamic_cast<TRadiograph*>(record);
      if (!tracing) return;
      tracing->SetCurrentView(view);
      if (tracing->visible()) DrawDisplay();
      if (tracing->Current()) UpdateActionsAndMenus();
      return;
    }
  }
}
