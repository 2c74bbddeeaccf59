// "Create Morph" on the main tool bar and the menu its arrow drops: the four warping
// functions of the image morph, its quality and "Morph Options...", the options dialog's
// morphing page. The morph reads the same settings the menu and the page change.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "app/options/options_commands.h"
#include "app/options/options_dialog.h"
#include "app/shell/main_form.h"
#include "document/measure/drawing.h"
#include "framework/widgets/control_helpers.h"
#include "image/analysis/image_morph.h"

void TMainForm::InstallImageMorphMenu()
{
  PopupMenuImMorph = new QMenu(this);
  PopupMenuImMorph->setObjectName(QStringLiteral("PopupMenuImMorph"));
  PopupMenuImMorph->setStyle(MenuImage->style());
  auto* functions = new QActionGroup(PopupMenuImMorph);
  for (int32_t function = 0; function < 4; ++function) {
    QAction* item = PopupMenuImMorph->addAction(Q(WarpFunctionName(function)));
    item->setObjectName(QStringLiteral("MorphWarpFunction%1").arg(function));
    SetTag(item, function);
    item->setCheckable(true);
    functions->addAction(item);
    // PopupMenuImMorphClick: the morphs made from now on warp with the item's function.
    OnAction(item, [this, function] {
      WarpFunction = function;
      UpdateActionsAndMenus();
    });
  }
  PopupMenuImMorph->addSeparator();
  QMenu* quality = PopupMenuImMorph->addMenu(QStringLiteral("Morph &Quality"));
  quality->setObjectName(QStringLiteral("PopupMenuImMorphQuality"));
  quality->setStyle(MenuImage->style());
  quality->addActions({Action(ActionId::ActionMorphQuality0), Action(ActionId::ActionMorphQuality1),
                       Action(ActionId::ActionMorphQuality2)});
  PopupMenuImMorph->addAction(Action(ActionId::ActionMorphOptions));
  connect(PopupMenuImMorph, &QMenu::aboutToShow, this, &TMainForm::PopupMenuImMorphPopup);
  OnAction(ActionId::ActionMorphOptions,
           [this] { OptionsWindows().ShowOptionsAtNode(TabMorph); });

  ToolButtonImageMorph = new QToolButton(ToolBarMainFixed);
  ToolButtonImageMorph->setObjectName(QStringLiteral("ToolButtonImageMorph"));
  ToolButtonImageMorph->setDefaultAction(Action(ActionId::ActionImageMorph));
  ToolButtonImageMorph->setPopupMode(QToolButton::MenuButtonPopup);
  ToolButtonImageMorph->setMenu(PopupMenuImMorph);
  QAction* undo = Action(ActionId::ActionUndoLast);
  ToolBarMainFixed->insertWidget(undo, ToolButtonImageMorph);
  ToolBarMainFixed->insertSeparator(undo);
}

void TMainForm::PopupMenuImMorphPopup()
{
  UpdateActionsAndMenus();
  const QList<QAction*> items = PopupMenuImMorph->actions();
  if (WarpFunction >= 0 && WarpFunction < 4) items[WarpFunction]->setChecked(true);
}
