#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <utility>

#include "app/commands/tracing/object_placement.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/life_size.h"
#include "app/display2d/tools/movement_commit.h"
#include "app/display2d/tools/tools2d_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_display_control.h"
#include "app/shell/main_form_tools2d_window.h"
#include "app/shell/status_panels.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"

void TMainForm::CreateTools2D()
{
  tools2DLinks_ = std::make_unique<TMainFormTools2DLinks>(*this);
  tools2D_ = std::make_unique<TDisplayToolHost>(*Display2D, *openPatients_, tools2DLinks_->Links());
  displayControl_ = std::make_unique<TMainFormDisplayControl>(*this);
  tools2DWindow_ = std::make_unique<TMainFormTools2DWindow>(*this);
}

void TMainForm::BuildTools2DMenus()
{
  // The translate tool's menu: its constraint, the chosen one checked.
  auto* constraints = new QMenu(this);
  constraints->setObjectName("PopupMenuTrans");
  auto* constraintGroup = new QActionGroup(constraints);
  const std::pair<const char*, const char*> items[] = {{"PopTransFree", "&No constraint"},
                                                       {"PopTransX", "Constrain along &X-axis"},
                                                       {"PopTransY", "Constrain along &Y-axis"},
                                                       {"PopTransZ", "Constrain along &Z-axis"}};
  // The Translate tool's button shows its constraint: these image indexes, and in place of
  // the images (the buttons show texts) the axis after the tool's name.
  static constexpr int32_t constraintImages[] = {1, 59, 60, 47};
  static const char* const constraintMarks[] = {"", " X", " Y", " Z"};
  for (int32_t tag = 0; tag < 4; ++tag) {
    QAction* item = constraints->addAction(QString::fromLatin1(items[tag].second));
    item->setObjectName(QLatin1String(items[tag].first));
    item->setCheckable(true);
    item->setChecked(tag == 0);
    constraintGroup->addAction(item);
    OnAction(item, [this, tag] {
      tools2DCommands_->SetTranslateConstraint(tag);
      QAction* translate = Action(ActionId::ActionTranslate);
      translate->setProperty("ImageIndex", constraintImages[tag]);
      translate->setIconText(translate->text().remove(QLatin1Char('&')) +
                             QLatin1String(constraintMarks[tag]));
    });
  }
  SetToolButtonMenu(ActionId::ActionTranslate, *constraints);

  // The ruler's commands: under "View Ruler" in the View menu and in the Ruler button's menu,
  // which also switches the 3D ruler's crossings.
  QAction* coords = Action(ActionId::ActionRulerCoordinates);
  QAction* flipRuler = Action(ActionId::ActionFlipRuler);
  const QList<QAction*> viewItems = MenuView->actions();
  const qsizetype rulerView = viewItems.indexOf(ActionRulerView);
  MenuView->insertActions(rulerView + 1 < viewItems.size() ? viewItems[rulerView + 1] : nullptr,
                          {coords, flipRuler});
  auto* rulerMenu = new QMenu(this);
  rulerMenu->setObjectName("PopupMenuAlignToAxis");
  rulerMenu->addActions({coords, flipRuler, Action(ActionId::ActionToggleRulerIntersect)});
  SetToolButtonMenu(ActionId::ActionRuler, *rulerMenu);
  // The Digitizer button's menu; its options' commands come with the tracing commands.
  auto* digitizerMenu = new QMenu(this);
  digitizerMenu->setObjectName("PopupMenuDigitizer");
  digitizerMenu->addActions(
      {Action(ActionId::ActionDigDots), Action(ActionId::ActionDigitizerLock)});
  SetToolButtonMenu(ActionId::ActionDig, *digitizerMenu);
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
  tools2DCommands_->ChooseTool(sender);
}

void TMainForm::DoTheMovement(TMovement& aM, TRadChild& aChild)
{
  ::DoTheMovement(*openPatients_, aM, aChild);
}

void TMainForm::SetAutoLifeSize(bool flag)
{
  TheStatusBar->ShowLifeSize(flag);
  ::SetAutoLifeSize(*openPatients_, flag);
  DrawDisplay();
}
