// The light-direction image of the 3D page's tool bar and its menu: the light window
// and the light presets.

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "app/display3d/views/light_dir_image.h"
#include "app/shell/main_form.h"

void TMainForm::InstallLightDirImage(QToolBar& bar)
{
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuLightDir"));
  menu->addAction(Action(ActionId::ActionLightAdjust));
  menu->addSection(QStringLiteral("Key Light"));
  const ActionId keyLightPresets[] = {ActionId::ActionLightDirFront, ActionId::ActionLightDirTop,
                                      ActionId::ActionLightDirLeft, ActionId::ActionLightDirUpRight};
  for (ActionId preset : keyLightPresets) menu->addAction(Action(preset));
  menu->addSection(QStringLiteral("Fill Light"));
  menu->addAction(Action(ActionId::ActionFillLightLowLeft));

  auto* image = new TLightDirImage(View3D(), *menu, &bar);
  image->setObjectName(QStringLiteral("LightDirIm"));
  // The image shows the key light: the presets turn it.
  for (ActionId preset : keyLightPresets)
    connect(Action(preset), &QAction::triggered, image, qOverload<>(&QWidget::update));
  bar.addSeparator();
  bar.addWidget(image);
}
