// The threshold properties dialog of the Volume page's "Primary..." and "Secondary..." and
// of the histogram window's threshold lines.
#include <QPushButton>

#include "app/panels/property_pages.h"
#include "app/panels/volume_page.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "ui/volume/threshold_prop_dlg.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "volume/record/raw_volume.h"

void TMainForm::InstallVolumeWindows()
{
  // "Primary..." and "Secondary..." of the Volume page: the threshold's properties, shown
  // live in the views.
  TVolumePage& page = *properties_->Pages().TabVolume;
  // Index 0 is the primary threshold and 1 the secondary; the same number goes to the dialog and
  // to the redraw.
  const std::pair<QPushButton*, int32_t> isoButtons[] = {{page.RenderOptIso1But, 0},
                                                         {page.RenderOptIso2But, 1}};
  for (const auto& [button, index] : isoButtons)
    connect(button, &QPushButton::clicked, this, [this, index = index] {
      TQXPatient* patient = openPatients_->CurrentPatient;
      auto* volume = patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
      // The volume is looked up at the click. Without one, or when the dialog is not accepted, the
      // refreshes below are skipped.
      if (volume && EditThreshold(*volume, index)) {
        UpdateActionsAndMenus();
        if (TransferFunctDlg) TransferFunctDlg->UpdateData();
        DrawDisplayConditional(dcpIsovalue, index);
      }
    });
}

bool TMainForm::EditThreshold(TRawVolume& volume, int32_t index)
{
  // The dialog is made at first use and kept, so its callbacks are set once. They read tIndex when
  // they run and thus follow whichever threshold is being edited.
  if (!thresholdPropDlg_) {
    thresholdPropDlg_ = CreateForm<TThresholdPropDlg>(this);
    thresholdPropDlg_->changed = [this] {
      DrawDisplayConditional(dcpIsovalue, thresholdPropDlg_->tIndex);
    };
    thresholdPropDlg_->isovalueChanged = [this] {
      if (TransferFunctDlg) TransferFunctDlg->UpdateData();
    };
  }
  // Volume and index must be set before exec(), which returns only when the dialog closes. The
  // pointer is cleared afterwards, so the kept dialog does not hold a volume that may be deleted.
  thresholdPropDlg_->theVol = &volume;
  thresholdPropDlg_->tIndex = index;
  const bool accepted = thresholdPropDlg_->exec() == QDialog::Accepted;
  thresholdPropDlg_->theVol = nullptr;
  return accepted;
}
