// The histogram and transfer-function window ("Histogram" shows and hides it:
// objects/volume_window_commands.cpp): made with the window's links
// (main_form_volume_window_links.*), it draws through the 3D view's context, and the
// start-up default and the Volume page's lists load transfer functions into it.

#include "app/panels/property_pages.h"
#include "app/panels/volume_page.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/main_form_volume_window_links.h"
#include "app/state/open_patients.h"
#include "framework/program/program_folders.h"
#include "ui/volume/segment_form.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "volume/render/transfer_file.h"
#include "volume/render/transfer_widget.h"

void TMainForm::InstallTransferFunctionWindow()
{
  TransferFunctDlg = CreateForm<TTransferFunctDlg>(*transferFunctLinks_, this);
  OpenPatients().AddOpenWindowRefresh(TOpenWindowStep::transferFunction, [this] {
    if (TransferFunctDlg) TransferFunctDlg->UpdateData();
  });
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

void TMainForm::ReleaseVolumeWindows()
{
  delete SegmentForm;
  SegmentForm = nullptr;
  delete TransferFunctDlg;
  TransferFunctDlg = nullptr;
  TransferWidgets.clear();
}
