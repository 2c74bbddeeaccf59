// The volume windows and dialogs opened from the main window.
#include <QPushButton>

#include "app/panels/property_pages.h"
#include "app/panels/volume_page.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/task_message.h"
#include "ui/volume/segment_form.h"
#include "ui/volume/threshold_prop_dlg.h"
#include "ui/volume/volume_save_stack_form.h"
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

  OnAction(ActionId::ActionVolSegmentation, [this] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    auto* volume = patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
    if (!volume) return;
    if (!volume->HasLabels && !volume->AddLabels()) {
      ShowTaskMessage(this, QStringLiteral("Not enough memory for the selections of this volume."),
                      QString(), tdiError, tcbClose, tcbClose);
      return;
    }
    if (!SegmentForm) {
      SegmentForm = new TSegmentForm(this);
      SegmentForm->links.refresh = [this] { DrawDisplay(); };
      SegmentForm->links.updateActions = [this] { UpdateActionsAndMenus(); };
      SegmentForm->links.ask = [this](const QString& question) {
        return ShowTaskMessage(this, question, QString(), tdiNone,
                               TTaskDialogCommonButtons(tcbYes | tcbNo), tcbNo) == mrYes;
      };
      SegmentForm->links.toggleMultipleSelections = [this] {
        QAction* toggle = Action(ActionId::ActionVolMultiSelToggle);
        if (toggle->isEnabled()) toggle->trigger();
      };
      SegmentForm->links.toolAction = [this](const char* name) -> QAction* {
        const QString key = QString::fromLatin1(name);
        const auto actions = findChildren<QAction*>(key);
        return actions.isEmpty() ? nullptr : actions.front();
      };
      SegmentForm->BindToolActions();
    }
    SegmentForm->theVol = volume;
    SegmentForm->show();
    SegmentForm->raise();
    SegmentForm->UpdateContents();
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  OnAction(ActionId::ActionVolSaveImageStack, [this] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    auto* volume = patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
    if (!volume) return;
    if (!VolumeSaveStackForm) VolumeSaveStackForm = new TVolumeSaveStackForm(this);
    VolumeSaveStackForm->theVolume = volume;
    VolumeSaveStackForm->exec();
    VolumeSaveStackForm->theVolume = nullptr;
  });
}
