#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <utility>

#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/flicker_control.h"
#include "app/display2d/tools/life_size.h"
#include "app/display2d/tools/movement_commit.h"
#include "app/display2d/tools/ruler_coords_dlg.h"
#include "app/display2d/tools/ruler_dialogs.h"
#include "app/display3d/view3d.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_display_control.h"
#include "app/shell/shell_globals.h"
#include "app/shell/status_panels.h"
#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/control_helpers.h"

void TMainForm::InstallTools2DCommands()
{
  tools2DLinks_ = std::make_unique<TMainFormTools2DLinks>(*this);
  tools2D_ = std::make_unique<TDisplayToolHost>(*Display2D, *openPatients_, tools2DLinks_->Links());
  displayControl_ = std::make_unique<TMainFormDisplayControl>(*this);

  auto* group = new QActionGroup(this);
  for (const TActionEntry& entry : ActionCatalogue()) {
    if (entry.groupIndex != ToolGroupIndex) continue;
    QAction* action = Action(entry.id);
    action->setCheckable(true);
    group->addAction(action);
    OnAction(entry.id, [this, action] { SelectTool(action); });
  }

  // The translate tool's menu: its constraint, the chosen one checked.
  auto* constraints = new QMenu(this);
  constraints->setObjectName("PopupMenuTrans");
  auto* constraintGroup = new QActionGroup(constraints);
  const std::pair<const char*, const char*> items[] = {{"PopTransFree", "&No constraint"},
                                                       {"PopTransX", "Constrain along &X-axis"},
                                                       {"PopTransY", "Constrain along &Y-axis"},
                                                       {"PopTransZ", "Constrain along &Z-axis"}};
  for (int32_t tag = 0; tag < 4; ++tag) {
    QAction* item = constraints->addAction(QString::fromLatin1(items[tag].second));
    item->setObjectName(QLatin1String(items[tag].first));
    item->setCheckable(true);
    item->setChecked(tag == 0);
    constraintGroup->addAction(item);
    OnAction(item, [this, tag] {
      tools2D_->Tools().Selection.TranslateConstraint = tag;
      if (tools2D_->Tools().Selection.Tool2D == toolTranslate)
        tools2D_->SetDisplayCursor(tools2D_->Tools().Selection.Cursor2D());
    });
  }
  SetToolButtonMenu(ActionId::ActionTranslate, *constraints);

  flicker_ = std::make_unique<TFlickerControl>(
      *openPatients_, [this] { DrawDisplay(); }, this);
  QAction* flicker = Action(ActionId::ActionFlickerToggle);
  QAction* checker = Action(ActionId::ActionCheckerToggle);
  flicker->setCheckable(true);
  checker->setCheckable(true);
  flicker_->ShowFlickerChecked = [flicker](bool on) { flicker->setChecked(on); };
  flicker_->ShowCheckerChecked = [checker](bool on) { checker->setChecked(on); };
  flicker_->UpdateActions = [this] { UpdateActionsAndMenus(); };
  OnAction(ActionId::ActionFlickerToggle, [this, flicker] {
    flicker_->ActionFlickerToggleExecute(Display2D->mapToGlobal(QPoint(0, 0)));
    flicker->setChecked(flicker_->Running());
  });
  OnAction(ActionId::ActionCheckerToggle, [this] { flicker_->ActionCheckerToggleExecute(); });

  RulerCoordsDlg = new TRulerCoordsDlg(this);
  RulerCoordsDlg->UpdateRuler3D = [this] { View3D().UpdateRuler3D(); };
  QAction* flipRuler = Action(ActionId::ActionFlipRuler);
  OnAction(flipRuler, [this] {
    std::swap_ranges(Ruler3DPoints.begin(), Ruler3DPoints.begin() + 3, Ruler3DPoints.begin() + 3);
    // The crossings' distances are measured from the first end, which moved.
    if (RulerIntersectionsShown) View3D().CalcRuler3DIntersections();
    DrawDisplay();
    RulerCoordsDlg->MyUpdate();
  });
  QAction* coords = Action(ActionId::ActionRulerCoordinates);
  OnAction(coords, [this] {
    RulerCoordsDlg->show();
    RulerCoordsDlg->CenterInOwner();
  });
  // The ruler's commands: under "View Ruler" in the View menu and in the Ruler button's menu.
  const QList<QAction*> viewItems = MenuView->actions();
  const qsizetype rulerView = viewItems.indexOf(ActionRulerView);
  MenuView->insertActions(rulerView + 1 < viewItems.size() ? viewItems[rulerView + 1] : nullptr,
                          {coords, flipRuler});
  auto* rulerMenu = new QMenu(this);
  rulerMenu->setObjectName("PopupMenuAlignToAxis");
  rulerMenu->addActions({coords, flipRuler});
  SetToolButtonMenu(ActionId::ActionRuler, *rulerMenu);
  // The Digitizer button's menu; its options' commands come with the tracing commands.
  auto* digitizerMenu = new QMenu(this);
  digitizerMenu->setObjectName("PopupMenuDigitizer");
  digitizerMenu->addActions(
      {Action(ActionId::ActionDigDots), Action(ActionId::ActionDigitizerLock)});
  SetToolButtonMenu(ActionId::ActionDig, *digitizerMenu);

  OnAction(ActionId::ActionObjectScaleToRuler, [this] { ActionObjectScaleToRulerExecute(); });
}

void TMainForm::SetToolButtonMenu(ActionId action, QMenu& menu)
{
  // On the button only: in the menus the tool's action stays an item that chooses it.
  auto* button = qobject_cast<QToolButton*>(ToolBarTools->widgetForAction(Action(action)));
  if (!button) return;
  button->setMenu(&menu);
  button->setPopupMode(QToolButton::MenuButtonPopup);
}

TDisplayToolHost& TMainForm::Tools2D()
{
  return *tools2D_;
}

void TMainForm::SelectTool(QAction* sender)
{
  TToolSelection& selection = tools2D_->Tools().Selection;
  const uint8_t tag = selection.ToolFor(sender ? Tag(sender) : 0, sender != nullptr);
  tools2D_->SelectTool(tag);
  Current2DTool = tag;
  if (selection.ShowRuler3D && tag == toolRuler) {
    Ruler3DVisible = true;
    ActionRulerView->setChecked(true);
  }
  // The chosen action keeps its check; Orbit chosen in its place gets it.
  if (sender && Tag(sender) == tag) {
    sender->setChecked(true);
  } else {
    for (const TActionEntry& entry : ActionCatalogue())
      if (entry.groupIndex == ToolGroupIndex && entry.tag == tag) {
        Action(entry.id)->setChecked(true);
        break;
      }
  }
  UpdateRadAuxPages();
  DrawDisplay();
}

void TMainForm::DoTheMovement(TMovement& aM, TRadChild& aChild)
{
  ::DoTheMovement(*openPatients_, aM, aChild);
}

void TMainForm::KeepTheMovement(TMovement& aM, TRadChild& aChild)
{
  aM.Keep(aChild);
  TextAnalysisDisplay().RefreshTextAnalysis(aChild);
  RefreshMovementWindow();
  UpdateActionsAndMenus();
}

void TMainForm::ActionObjectScaleToRulerExecute()
{
  const double length = tools2D_->Tools().RulerLength;
  TQXPatient* patient = openPatients_->CurrentPatient;
  TRadChild* selected = patient ? patient->SelectedChild : nullptr;
  if (std::fabs(length) <= 1e-12 || !selected) return;
  if (!rulerScaleDlg_) rulerScaleDlg_ = std::make_unique<TRulerScaleDlg>(this);
  double wanted = 0;
  if (!rulerScaleDlg_->Execute(length / 10.0, tools2D_->Tools().RulerCalibrationOffset, wanted))
    return;
  const double factor = RulerResizeFactor(length, wanted);
  if (factor == 0) return;
  ScaleAnyChild(*openPatients_, selected, factor, factor, factor);
  DrawDisplay();
}

void TMainForm::SetAutoLifeSize(bool flag)
{
  TheStatusBar->SetPanelText(2, flag ? QStringLiteral("LIFE") : QStringLiteral("XRAY"));
  ::SetAutoLifeSize(*openPatients_, flag);
  DrawDisplay();
}
