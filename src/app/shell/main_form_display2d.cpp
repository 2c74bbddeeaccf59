#include <QAction>

#include "app/display2d/display_2d.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"

void TMainForm::InstallDisplay2DCommands()
{
  OnAction("ActionFitAll", [this] { Display2D->ZoomCBClick("Fit All"); });
  OnAction("ActionViewBestFit", [this] {
    Display2D->ActionViewBestFitExecute();
    DrawDisplay();
  });
  QAction* grid = Action("ActionToggleGrid");
  grid->setCheckable(true);
  grid->setChecked(ViewSettings.viewGrid);
  OnAction("ActionToggleGrid", [this, grid] {
    ViewSettings.viewGrid = !ViewSettings.viewGrid;
    grid->setChecked(ViewSettings.viewGrid);
    DrawDisplay();
  });
}
