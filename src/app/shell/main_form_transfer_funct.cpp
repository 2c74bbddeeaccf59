// The histogram and transfer-function window ("Histogram" shows and hides it:
// objects/volume_window_commands.cpp): it draws through the 3D view's context, and the
// start-up default and the Volume page's lists load transfer functions into it.
#include <QAction>
#include <QPushButton>
#include <filesystem>

#include "app/display3d/view3d.h"
#include "app/objects/volume_window_commands.h"
#include "app/panels/property_pages.h"
#include "app/panels/volume_page.h"
#include "app/settings/settings_file.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/shell_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/task_message.h"
#include "ui/volume/threshold_prop_dlg.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/render/transfer_file.h"
#include "volume/render/transfer_widget.h"

void TMainForm::InstallTransferFunctionWindow()
{
  TransferFunctDlg = new TTransferFunctDlg(this);
  TTransferFunctDlg& dialog = *TransferFunctDlg;
  auto selected = [this]() -> TRawVolume* {
    TQXPatient* patient = openPatients_->CurrentPatient;
    return patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
  };
  TTransferFunctDlg::TLinks& links = dialog.links;
  links.selectedVolume = selected;
  links.render = [this](int w, int h, bool picking, const std::function<void()>& draw,
                        Bitmap& picture) {
    return OpenGLReady && View3D().RenderPane(w, h, picking, draw, picture);
  };
  links.drawDisplay = [this] { DrawDisplay(); };
  links.drawDisplayConditional = [this](TDrawChangeParam change, int32_t extra) {
    DrawDisplayConditional(change, extra);
  };
  links.updateActions = [this] { UpdateActionsAndMenus(); };
  links.thresholdsChanged = [this] { DrawDisplay(); };
  links.closed = [this] {
    KeepTransferFunctionPlace(*TransferFunctDlg);
    Action(ActionId::ActionVTransferFunctDlg)->setChecked(false);
  };
  links.functionFileChanged = [this] { UpdateRadAuxPages(); };
  links.editThreshold = [this](TRawVolume& volume, int32_t index) {
    if (!ThresholdPropDlg) {
      ThresholdPropDlg = new TThresholdPropDlg(this);
      ThresholdPropDlg->changed = [this] {
        DrawDisplayConditional(dcpIsovalue, ThresholdPropDlg->tIndex);
      };
    }
    ThresholdPropDlg->theVol = &volume;
    ThresholdPropDlg->tIndex = index;
    const bool accepted = ThresholdPropDlg->exec() == QDialog::Accepted;
    ThresholdPropDlg->theVol = nullptr;
    return accepted;
  };
  links.addLabels = [this](TRawVolume& volume) {
    if (volume.HasLabels || volume.AddLabels()) return true;
    ShowTaskMessage(this, QStringLiteral("Not enough memory for the selections of this volume."),
                    QString(), tdiError, tcbClose, tcbClose);
    return false;
  };
  links.showSegmentation = [this](TRawVolume&) {
    QAction* segmentation = Action(ActionId::ActionVolSegmentation);
    if (segmentation->isEnabled()) segmentation->trigger();
  };
  links.setDefault = [](const std::string& name) {
    GeneralSettings.defaultTransferFunction = name;
    WriteTransferFunctIniSettings(SettingsFileName);
  };

  TVolumePage& page = *properties_->Pages().TabVolume;
  page.loadedTransferFunction = [this] {
    const std::string& file = TransferFunctDlg->fileName;
    return TransferWidgets.empty() || file.empty()
               ? std::string()
               : std::filesystem::path(file).filename().string();
  };
  page.chooseTransferFunction = [this](const std::string& name) {
    TransferFunctDlg->fileName = RenderingFolder + name;
    TransferFunctDlg->LoadAndApplyTransferFunction();
  };
}

void TMainForm::LoadDefaultTransferFunction()
{
  properties_->Pages().TabVolume->RefillTransferFunctionLists();
  TTransferFunctDlg& dialog = *TransferFunctDlg;
  dialog.fileName = RenderingFolder + GeneralSettings.defaultTransferFunction;
  dialog.LoadAndApplyTransferFunction();
  if (!TransferWidgets.empty()) return;
  const std::string first = FindFirstTransferFunctionFile(RenderingFolder);
  if (first.empty()) return;
  dialog.fileName = first;
  dialog.LoadAndApplyTransferFunction();
}

void TMainForm::ReleaseTransferFunctionWindow()
{
  if (TransferFunctDlg) TransferFunctDlg->links = {};
  TransferWidgets.clear();
}
