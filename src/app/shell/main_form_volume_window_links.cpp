/*
 * Connects the segmentation window and the histogram window to the main window, so that neither
 * needs to know the form itself. Requests to redraw or refresh go straight to the form, and
 * switches go through its actions, so menus and check boxes stay in step. The selected volume is
 * looked up at each request and may be null. Both classes hold the form by reference and must not
 * outlive it.
 */
#include "app/shell/main_form_volume_window_links.h"

#include <QAction>

#include "app/display3d/view3d.h"
#include "app/objects/volume_window_commands.h"
#include "app/settings/settings_file.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "framework/program/program_folders.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/task_message.h"
#include "render/render_foundation.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "volume/record/raw_volume.h"

void TMainFormSegmentLinks::RedrawViews()
{
  form_.DrawDisplay();
}

void TMainFormSegmentLinks::UpdateActions()
{
  form_.UpdateActionsAndMenus();
}

void TMainFormSegmentLinks::ThresholdsChanged()
{
  // The histogram window must exist by now; it is used without a test.
  form_.TransferFunctDlg->UpdateData();
}

void TMainFormSegmentLinks::ToggleMultipleSelections()
{
  QAction* toggle = form_.Action(ActionId::ActionVolMultiSelToggle);
  if (toggle->isEnabled()) toggle->trigger();
}

void TMainFormSegmentLinks::ShowMultipleSelectionsOn()
{
  // Unlike trigger(), setChecked does not run the action's command. It does emit changed, which
  // the labels panel's check box follows. If the action is already on, nothing happens.
  form_.Action(ActionId::ActionVolMultiSelToggle)->setChecked(true);
}

bool TMainFormSegmentLinks::AskYesNo(const QString& question)
{
  // Any result other than mrYes counts as no.
  return ShowTaskMessage(&form_, question, QString(), tdiNone,
                         TTaskDialogCommonButtons(tcbYes | tcbNo), tcbNo) == mrYes;
}

QAction* TMainFormSegmentLinks::ToolAction(const char* name)
{
  // The name is tested before it is turned into an id; callers get null for an unknown one.
  return ActionIndex(name) < 0 ? nullptr : form_.Action(ActionNamed(name));
}

TRawVolume* TMainFormTransferFunctLinks::SelectedVolume()
{
  TQXPatient* patient = form_.OpenPatients().CurrentPatient;
  // Null without a patient, without a selection, or when the selected record is not a volume.
  return patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
}

bool TMainFormTransferFunctLinks::RenderPane(int w, int h, bool picking,
                                             const std::function<void()>& draw, Bitmap& picture)
{
  // Before OpenGL is ready the 3D view is not touched: the result is false and the picture stays
  // as it was.
  return OpenGLReady && form_.View3D().RenderPane(w, h, picking, draw, picture);
}

void TMainFormTransferFunctLinks::DrawDisplay()
{
  form_.DrawDisplay();
}

void TMainFormTransferFunctLinks::DrawDisplayConditional(TDrawChangeParam change, int32_t extra)
{
  form_.DrawDisplayConditional(change, extra);
}

void TMainFormTransferFunctLinks::UpdateActions()
{
  form_.UpdateActionsAndMenus();
}

bool TMainFormTransferFunctLinks::RendererReady()
{
  return OpenGLReady;
}

void TMainFormTransferFunctLinks::Closed()
{
  KeepTransferFunctionPlace(*form_.TransferFunctDlg);
  form_.Action(ActionId::ActionVTransferFunctDlg)->setChecked(false);
}

void TMainFormTransferFunctLinks::FunctionFileChanged()
{
  form_.UpdateRadAuxPages();
}

bool TMainFormTransferFunctLinks::EditThreshold(TRawVolume& volume, int32_t index)
{
  return form_.EditThreshold(volume, index);
}

// A volume with labels returns true at once, so its labels are not made anew.
bool TMainFormTransferFunctLinks::AddLabels(TRawVolume& volume)
{
  // The window selects the voxels of the selected volume.
  return volume.HasLabels || AddVolSegmentation(form_.CommandContext());
}

void TMainFormTransferFunctLinks::ShowSegmentation(TRawVolume&)
{
  QAction* segmentation = form_.Action(ActionId::ActionVolSegmentation);
  if (segmentation->isEnabled()) segmentation->trigger();
}

void TMainFormTransferFunctLinks::SetDefault(const std::string& name)
{
  // Set before writing, as the writer is given only the file name.
  GeneralSettings.defaultTransferFunction = name;
  WriteTransferFunctIniSettings(SettingsFileName);
}
