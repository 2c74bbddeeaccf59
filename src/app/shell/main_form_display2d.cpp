/*
 * Refitting goes through the zoom box's entry; after loading, a setting decides between that and a
 * plain redraw.
 */
#include "app/display2d/display_navigation.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"

void TMainForm::ZoomBestFit()
{
  zoomBox_->Choose(QLatin1String(ZoomEntryBestFit));
}

void TMainForm::FitAfterLoading()
{
  if (RadiographSettings.bestFitOnLoading)
    ZoomBestFit();
  else
    DrawDisplay();
}
