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
  menu->addAction(Action("ActionLightAdjust"));
  menu->addSection(QStringLiteral("Key Light"));
  for (const char* name :
       {"ActionLightDirFront", "ActionLightDirTop", "ActionLightDirLeft", "ActionLightDirUpRight"})
    menu->addAction(Action(name));
  menu->addSection(QStringLiteral("Fill Light"));
  menu->addAction(Action("ActionFillLightLowLeft"));

  auto* image = new TLightDirImage(View3D(), *menu, &bar);
  image->setObjectName(QStringLiteral("LightDirIm"));
  // The image shows the key light: the presets turn it.
  for (QAction* preset : menu->actions())
    if (preset->objectName().startsWith(QLatin1String("ActionLightDir")))
      connect(preset, &QAction::triggered, image, qOverload<>(&QWidget::update));
  bar.addSeparator();
  bar.addWidget(image);
}
