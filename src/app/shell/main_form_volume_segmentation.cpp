// "Load Segmentation Data", "Save Segmentation Data" and "Undo" of the selected volume's
// labels, the seeds of the region-growing tools and the adaptive threshold's levels; the
// Volume page's render switch and the slices' isolines and gradient buttons.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

#include "app/objects/volume_label_files.h"
#include "app/objects/volume_window_commands.h"
#include "app/panels/property_pages.h"
#include "app/panels/volume_labels_panel.h"
#include "app/panels/volume_page.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/main_form_volume_window_links.h"
#include "app/shell/shell_globals.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/control_helpers.h"
#include "ui/volume/segment_form.h"
#include "volume/record/raw_volume.h"
#include "volume/render/local_thresholds.h"
#include "volume/render/volume_render_settings.h"

bool TMainForm::SegmentationForTool(int32_t tool)
{
  // Tools chosen while the window is being made have no volume to segment yet.
  if (!segmentLinks_) return true;
  return ShowSegmentationForTool(CommandContext(), *segmentLinks_, SegmentForm, tool);
}

void TMainForm::InstallVolumeSegmentationCommands()
{
  InstallVolumeLabelsPanel();
  InstallVolumeDisplaySwitches();
}

void TMainForm::InstallVolumeLabelsPanel()
{
  TVolumeLabelsPanel& panel = *properties_->Pages().TabVolume->LabelsPanel;
  const std::pair<QToolButton*, ActionId> buttons[] = {
      {panel.VolSegmentationWinBut, ActionId::ActionVolSegmentation},
      {panel.ToolButVolSegLoad, ActionId::ActionVolSegLoad},
      {panel.ToolButVolSegSave, ActionId::ActionVolSegSave},
      {panel.ToolButVolSegClear, ActionId::ActionVolDeleteLabels},
      {panel.ToolButVolSegUndo, ActionId::ActionVolSegUndo}};
  for (const auto& [button, action] : buttons) button->setDefaultAction(Action(action));
  // The panel is narrow: its buttons carry short captions (the menus keep the full ones).
  const std::pair<ActionId, const char*> captions[] = {{ActionId::ActionVolSegLoad, "Load"},
                                                       {ActionId::ActionVolSegSave, "Save"},
                                                       {ActionId::ActionVolDeleteLabels, "Clear"},
                                                       {ActionId::ActionVolSegUndo, "Undo"}};
  for (const auto& [action, caption] : captions)
    Action(action)->setIconText(QString::fromLatin1(caption));
  // The check boxes show their actions' state and run them when clicked.
  const std::pair<QCheckBox*, ActionId> boxes[] = {
      {panel.VolShowLabelsCB, ActionId::ActionVolShowLbls},
      {panel.VolMultiSelCB, ActionId::ActionVolMultiSelToggle}};
  for (const auto& [box, name] : boxes) {
    QAction* action = Action(name);
    const auto follow = [box = box, action] {
      box->setEnabled(action->isEnabled());
      box->setChecked(action->isChecked());
    };
    connect(action, &QAction::changed, box, follow);
    connect(box, &QCheckBox::clicked, this, [action, follow] {
      action->trigger();
      follow();
    });
    follow();
  }
  InstallAdaptiveLevelMenu(*panel.ToolButtonVolSeg3);
  connect(panel.VolLabelsCB, &QComboBox::currentIndexChanged, this, [this](int index) {
    TQXPatient* patient = openPatients_->CurrentPatient;
    auto* v = patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
    if (!v || index < 0 || index > 7) return;
    v->currentLabel = index;
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  });
}

void TMainForm::InstallAdaptiveLevelMenu(QToolButton& button)
{
  // The levels' commands: objects/volume_window_commands.cpp.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuVolAdapLevels"));
  menu->addActions(
      {Action(ActionId::ActionVolAIsoDeleteLast), Action(ActionId::ActionVolAIsoDeleteAll),
       Action(ActionId::ActionVolAIsoSetToPri), Action(ActionId::ActionVolAIsoSetToSec)});
  menu->addSeparator();
  menu->addAction(Action(ActionId::ActionVolShowAdaptMarkers));
  connect(&button, &QToolButton::clicked, Action(ActionId::ActionVolAdaptiveThreshold),
          &QAction::trigger);
  connect(&button, &QWidget::customContextMenuRequested, this, [this, &button, menu](QPoint at) {
    UpdateActionsAndMenus();
    menu->popup(button.mapToGlobal(at));
  });
}

void TMainForm::VolumeRenderToggle(TRawVolume& aVol, bool flag)
{
  aVol.renderVolumeFlag = flag;
  UpdateActionsAndMenus();
  // The first rendering of a volume takes seconds (its textures are built): a sign of work.
  const TWaitCursor busy;
  DrawDisplay();
}

bool TMainForm::VolumeRenderMode(TRawVolume& aVol, int32_t mode)
{
  const auto m = static_cast<TVolRenderingMode>(std::clamp(mode, int32_t(vrmIso), int32_t(vrmXRay)));
  if (m == aVol.renderingMode) return false;
  aVol.renderingMode = m;
  UpdateActionsAndMenus();
  DrawDisplay();
  return true;
}

void TMainForm::InstallVolumeDisplaySwitches()
{
  TVolumePage& page = *properties_->Pages().TabVolume;
  page.RadAuxVolRenderCB->setEnabled(true);
  connect(page.RadAuxVolRenderCB, &QCheckBox::clicked, this, [this](bool checked) {
    TQXPatient* patient = openPatients_->CurrentPatient;
    if (auto* v = patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr)
      VolumeRenderToggle(*v, checked);
  });
  // Each button shows its switch; the views are redrawn only when a slice shows.
  const std::pair<QToolButton*, bool*> switches[] = {
      {page.VolRenderShowIsolinesBut, &IsolinesShow},
      {page.VolRenderShowGradientBut, &SliceGradientsShow}};
  for (const auto& [button, flag] : switches) {
    button->setChecked(*flag);
    connect(button, &QToolButton::clicked, this, [this, &page, button = button, flag = flag] {
      *flag = !*flag;
      button->setChecked(*flag);
      if (std::any_of(page.Draw3DSlice.begin(), page.Draw3DSlice.end(),
                      [](const QCheckBox* box) { return box->isChecked(); }))
        DrawDisplay();
    });
  }
}
