// The threshold properties dialog of the Volume page's "Primary..." and "Secondary...".
#include <QPushButton>

#include "app/panels/property_pages.h"
#include "app/panels/volume_page.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "ui/volume/threshold_prop_dlg.h"
#include "volume/record/raw_volume.h"

void TMainForm::InstallVolumeWindows()
{
  // "Primary..." and "Secondary..." of the Volume page: the threshold's properties, shown
  // live in the views.
  TVolumePage& page = *properties_->Pages().TabVolume;
  const std::pair<QPushButton*, int32_t> isoButtons[] = {{page.RenderOptIso1But, 0},
                                                         {page.RenderOptIso2But, 1}};
  for (const auto& [button, index] : isoButtons)
    connect(button, &QPushButton::clicked, this, [this, index = index] {
      TQXPatient* patient = openPatients_->CurrentPatient;
      auto* volume = patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
      if (!volume) return;
      if (!ThresholdPropDlg) {
        ThresholdPropDlg = new TThresholdPropDlg(this);
        ThresholdPropDlg->changed = [this] {
          DrawDisplayConditional(dcpIsovalue, ThresholdPropDlg->tIndex);
        };
      }
      ThresholdPropDlg->theVol = volume;
      ThresholdPropDlg->tIndex = index;
      if (ThresholdPropDlg->exec() == QDialog::Accepted) {
        UpdateActionsAndMenus();
        DrawDisplay();
      }
      ThresholdPropDlg->theVol = nullptr;
    });
}
